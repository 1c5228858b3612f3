/*
 * Switches a built-in battery's health mode on and off by keeping three things in step: the
 * BatteryHealth bits, the start and stop thresholds in settings and firmware, and a forced
 * discharge. Enter sets the mode bit, applies the thresholds and then begins discharging; Exit
 * undoes them in an order that leaves the thresholds cleared. The object caches nothing, so its
 * decisions rest on the registry, the background window's word and the combined battery's last
 * record.
 */
#include "battery/CBatteryHealthMode.h"

#include "battery/CDualModeBatteryAutomaticMode.h"
#include "battery/CZoltBattery.h"
#include "battery/CZoltBatteryTotal.h"
#include "battery/DualModeBatteryValues.h"
#include "control/CZoltEventObserver.h"
#include "control/RegistrySettings.h"
#include "platform/BackgroundWindow.h"

namespace {

constexpr WCHAR kBatteryHealthValue[] = u"BatteryHealth";
constexpr WCHAR kAutomaticValue[] = u"Automatic";
constexpr DWORD kAutomaticAfterHealthMode = 1;
// Bit 4 (battery 1) or bit 20 (battery 2) of window word 0.
constexpr DWORD kBackgroundKeepsStopThreshold = 0x100010;

}  // namespace

bool CBatteryHealthMode::IsBuiltIn() const {
  battery::ExtendedRecord extended;
  return m_total->GetBatteryExtInfo(m_battery->GetIndex(), extended.Data()) &&
         extended.Byte<battery::Extended::kNonReplaceable>() != 0;
}

DWORD CBatteryHealthMode::GetModeBits() const {
  return ReadDualModeBatteryValue(m_battery->GetSettingsKeyPath(), kBatteryHealthValue, kDefaultModeBits);
}

BOOL CBatteryHealthMode::IsOn() const { return (GetModeBits() & kModeOn) != 0 ? TRUE : FALSE; }

// Sets before it clears, so a bit in both arguments ends up off. Entering from the default goes 1
// | 2 = 3, and starting the discharge 3 | 4 = 7. The lock spans the read and the write, or two
// callers could drop each other's bits.
void CBatteryHealthMode::ChangeModeBits(DWORD set, DWORD clear) {
  const auto lock = LockDualModeBatteryValues();
  WriteUserDword(m_battery->GetSettingsKeyPath(), kBatteryHealthValue, (GetModeBits() | set) & ~clear);
}

void CBatteryHealthMode::SetDischargingFlag(BOOL on) {
  if (on) {
    ChangeModeBits(kDischargeStarted, 0);
  } else {
    ChangeModeBits(0, kDischargeStarted);
  }
}

void CBatteryHealthMode::Enter() {
  if (!IsBuiltIn()) return;
  ChangeModeBits(kModeOn, 0);
  ApplyThresholds();
  StartDischarge();
}

void CBatteryHealthMode::Exit() {
  if (!IsBuiltIn()) return;
  ChangeModeBits(0, kModeOn);
  // Must precede ClearThresholds: a successful stop applies the 45 and 50 % thresholds again,
  // which would otherwise outlive the mode.
  StopDischarge();
  ClearThresholds();
  const auto lock = LockDualModeBatteryValues();
  const CDualModeBatteryAutomaticMode automatic(m_battery);
  WriteUserDword(m_battery->GetSettingsKeyPath(), kAutomaticValue,
                 automatic.GetAutomaticMode() | kAutomaticAfterHealthMode);
}

bool CBatteryHealthMode::MaySendStopThreshold() {
  return (ReadBackgroundWindowWord(kBkGndChargeStopWord) & kBackgroundKeepsStopThreshold) == 0;
}

void CBatteryHealthMode::ApplyThresholds() {
  // Either background bit holds back only the firmware's stop threshold; the settings and the
  // start threshold go through regardless.
  if (MaySendStopThreshold()) m_battery->SetChargeStopThreshold(kStopThresholdPercent);
  m_battery->WriteThresholdSetting(CZoltBattery::kStopThreshold, kStopThresholdPercent);
  m_battery->WriteThresholdSetting(CZoltBattery::kStartThreshold, kStartThresholdPercent);
  m_battery->SetChargeStartThreshold(kStartThresholdPercent);
}

void CBatteryHealthMode::ClearThresholds() {
  if (MaySendStopThreshold()) {
    m_battery->ClearInhibitCharge();
    m_battery->SetChargeStopThreshold(0);
  }
  m_battery->WriteThresholdSetting(CZoltBattery::kStopThreshold, 0);
  m_battery->WriteThresholdSetting(CZoltBattery::kStartThreshold, 0);
  m_battery->SetChargeStartThreshold(0);
}

battery::StatusRecord CBatteryHealthMode::ReadStatus() const {
  battery::StatusRecord status;
  m_total->GetBatteryStatus(m_battery->GetIndex(), status.Data());
  return status;
}

bool CBatteryHealthMode::IsDischarging(const battery::StatusRecord& status) {
  return static_cast<LONG>(status.Dword<battery::Status::kState>()) == battery::kStateDischarging &&
         status.Dword<battery::Status::kDelivering>() != 0;
}

void CBatteryHealthMode::NotifyDischargeChanged() const {
  PostBackgroundWindowMessage(kBkGndForcedDischargeChanged, static_cast<WPARAM>(m_battery->GetIndex()));
}

void CBatteryHealthMode::StartDischarge() {
  if (!IsBuiltIn()) return;
  // The other process's gauge reset needs the battery as it is.
  if (CZoltEventObserver::IsSignalled(CZoltEventObserver::GetInstance()->m_activateBatteryGaugeReset.get())) return;
  // Set before the record is looked at and kept by both early returns below; only a refused
  // firmware call takes it back.
  SetDischargingFlag(TRUE);
  // One copy serves both tests: both are of the last update.
  const battery::StatusRecord status = ReadStatus();
  if (IsDischarging(status)) return;
  // A battery at 50 % or less needs no discharge; without a valid percentage this test is skipped
  // and the discharge requested.
  if (status.Dword<battery::Status::kPercentValid>() != 0 &&
      status.Dword<battery::Status::kPercent>() <= kStopThresholdPercent) {
    return;
  }
  if (m_battery->SetForcedDischarge(TRUE)) {
    NotifyDischargeChanged();
  } else {
    SetDischargingFlag(FALSE);
  }
}

void CBatteryHealthMode::StopDischarge() {
  if (!IsBuiltIn()) return;
  SetDischargingFlag(FALSE);
  if (!IsDischarging(ReadStatus())) return;
  if (m_battery->SetForcedDischarge(FALSE)) {
    ApplyThresholds();
    NotifyDischargeChanged();
  } else {
    SetDischargingFlag(TRUE);
  }
}
