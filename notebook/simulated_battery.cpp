#include "simulated_battery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace notebook {
namespace {

constexpr double kSecondsPerHour = 3600.0;

void PutDword(BYTE* record, size_t offset, DWORD value) { std::memcpy(record + offset, &value, sizeof(value)); }

// An ANSI text at offset, cut to leave its terminator before end.
void PutText(BYTE* record, size_t offset, size_t end, const std::string& text) {
  const size_t length = std::min(text.size(), end - offset - 1);
  std::memcpy(record + offset, text.data(), length);
  record[offset + length] = 0;
}

DWORD Minutes(double mWh, DWORD mW) { return mW == 0 ? 0 : static_cast<DWORD>(mWh * 60.0 / mW); }

}  // namespace

SimulatedBattery::SimulatedBattery(const BatteryConfig& config) : m_config(config) { SetCharge(config.charge); }

void SimulatedBattery::SetCharge(DWORD mWh) {
  m_charge = std::min(mWh, m_config.fullChargeCapacity);
  m_fraction = 0;
  if (m_heldAtStop && Percent() < (m_startThreshold != 0 ? m_startThreshold : m_stopThreshold)) m_heldAtStop = false;
}

DWORD SimulatedBattery::Percent() const {
  if (m_config.fullChargeCapacity == 0) return 0;
  return static_cast<DWORD>(static_cast<ULONGLONG>(m_charge) * 100 / m_config.fullChargeCapacity);
}

void SimulatedBattery::SetStopThreshold(DWORD percent) {
  m_stopThreshold = percent;
  if (percent == 0) m_heldAtStop = false;
}

double SimulatedBattery::ForcedDischargeEndsAt(bool linePower, bool powersNotebook) const {
  if (!m_forcedDischarge || m_stopThreshold == 0 || (!linePower && powersNotebook)) return 0;
  const double floor = static_cast<double>(m_stopThreshold) * m_config.fullChargeCapacity / 100.0;
  return m_charge + m_fraction > floor ? floor : 0;
}

BatteryActivity SimulatedBattery::Activity(bool linePower, bool powersNotebook) const {
  if (!m_config.present) return BatteryActivity::Idle;
  if (m_forcedDischarge || !linePower) {
    const bool discharging = (m_forcedDischarge || powersNotebook) && m_charge > 0;
    return discharging ? BatteryActivity::Discharging : BatteryActivity::Idle;
  }
  if (m_inhibit || m_charge >= m_config.fullChargeCapacity || m_heldAtStop) return BatteryActivity::Idle;
  if (m_stopThreshold != 0 && Percent() >= m_stopThreshold) return BatteryActivity::Idle;
  return BatteryActivity::Charging;
}

double SimulatedBattery::SecondsToChange(bool linePower, bool powersNotebook) const {
  switch (Activity(linePower, powersNotebook)) {
    case BatteryActivity::Charging: {
      const double target = m_stopThreshold != 0
                                ? std::ceil(static_cast<double>(m_stopThreshold) * m_config.fullChargeCapacity / 100.0)
                                : m_config.fullChargeCapacity;
      const double missing = std::max(0.0, target - m_charge - m_fraction);
      return m_config.chargeRate == 0 ? std::numeric_limits<double>::infinity()
                                      : missing * kSecondsPerHour / m_config.chargeRate;
    }
    case BatteryActivity::Discharging: {
      const double floor = ForcedDischargeEndsAt(linePower, powersNotebook);
      return m_config.dischargeRate == 0 ? std::numeric_limits<double>::infinity()
                                         : (m_charge + m_fraction - floor) * kSecondsPerHour / m_config.dischargeRate;
    }
    case BatteryActivity::Idle:
      break;
  }
  return std::numeric_limits<double>::infinity();
}

void SimulatedBattery::PassTime(double seconds, bool linePower, bool powersNotebook) {
  const BatteryActivity activity = Activity(linePower, powersNotebook);
  if (activity == BatteryActivity::Idle || seconds <= 0) return;
  const DWORD rate = activity == BatteryActivity::Charging ? m_config.chargeRate : m_config.dischargeRate;
  const double moved = rate * seconds / kSecondsPerHour;
  const double floor = activity == BatteryActivity::Discharging ? ForcedDischargeEndsAt(linePower, powersNotebook) : 0;
  double level = m_charge + m_fraction + (activity == BatteryActivity::Charging ? moved : -moved);
  level = std::clamp(level, 0.0, static_cast<double>(m_config.fullChargeCapacity));
  if (floor > 0 && level <= floor) {
    level = floor;
    m_forcedDischarge = false;
  }
  m_charge = static_cast<DWORD>(level);
  m_fraction = level - m_charge;
  if (activity == BatteryActivity::Charging && m_stopThreshold != 0 && Percent() >= m_stopThreshold) {
    m_heldAtStop = true;
  }
  if (m_heldAtStop && Percent() < (m_startThreshold != 0 ? m_startThreshold : m_stopThreshold)) m_heldAtStop = false;
}

void SimulatedBattery::FillStatus(BYTE* status, bool linePower, bool powersNotebook) const {
  const BatteryActivity activity = Activity(linePower, powersNotebook);
  PutDword(status, 8, static_cast<DWORD>(activity));
  PutDword(status, 16, activity == BatteryActivity::Discharging ? 1 : 0);
  PutDword(status, 20, m_config.condition);
  PutDword(status, 32, 1);
  PutDword(status, 36, Percent());
  PutDword(status, 40, 1);
  PutDword(status, 44, m_charge);
  if (activity == BatteryActivity::Discharging) {
    PutDword(status, 48, 1);
    PutDword(status, 52, Minutes(m_charge, m_config.dischargeRate));
  }
  if (activity == BatteryActivity::Charging) {
    PutDword(status, 56, 1);
    PutDword(status, 60, Minutes(static_cast<double>(m_config.fullChargeCapacity) - m_charge, m_config.chargeRate));
  }
  DWORD rate = 0;
  if (activity == BatteryActivity::Charging) rate = m_config.chargeRate;
  if (activity == BatteryActivity::Discharging) rate = m_config.dischargeRate;
  const LONG current = m_config.voltage == 0 ? 0 : static_cast<LONG>(static_cast<ULONGLONG>(rate) * 1000 / m_config.voltage);
  PutDword(status, 64, 1);
  PutDword(status, 68, m_config.voltage);
  PutDword(status, 72, 1);
  PutDword(status, 76, static_cast<DWORD>(activity == BatteryActivity::Discharging ? -current : current));
  PutDword(status, 96, 1);
  PutDword(status, 100, m_config.fullChargeCapacity);
  PutDword(status, 104, 1);
  PutDword(status, 108, m_config.designCapacity);
  PutDword(status, 222, 1);
  PutText(status, 226, 253, m_config.identifier);
  PutDword(status, 253, 1);
  PutText(status, 257, 285, m_config.date);
  PutDword(status, 285, m_config.conditionFlag);
  PutDword(status, 289, m_config.warningLevel);
  PutDword(status, 305, (m_config.warrantyYears & 15) << 12);
}

void SimulatedBattery::FillExtended(BYTE* extended) const {
  extended[6] = m_config.builtIn ? 1 : 0;
  extended[47] = m_config.extendedFlag;
}

}  // namespace notebook
