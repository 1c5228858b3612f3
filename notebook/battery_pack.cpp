/*
 * Simulates line power and two batteries, and publishes the result as the system power status. One
 * shared Pack holds everything; outside code reaches it through Locked, which takes the lock and
 * first lets elapsed virtual time act on the batteries. Changes made by a state key, by
 * WithBattery or by AdvanceBatteries are followed by PublishPowerStatus under the same lock, so
 * the published status matches the change. The lock is not recursive, so code running inside
 * Locked must not call back into functions that take it.
 */
#include "battery_pack.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/machine.h"
#include "emu/sysinfo.h"
#include "state_keys.h"

namespace notebook {
namespace {

// The platform clock counts in FILETIME units of 100 ns, so 25,000,000 units are 2.5 seconds.
constexpr double kFileTimeUnitsPerSecond = 1e7;

// Index 0 is battery 1 and index 1 is battery 2. All fields are guarded by lock.
struct Pack {
  std::mutex lock;
  bool installed = false;
  bool linePower = true;
  std::array<SimulatedBattery, 2> batteries;
  // The clock at the last look, and whether it ran in virtual time then.
  ULONGLONG lastLook = 0;
  // CatchUp charges elapsed time only if this was already true at the previous look, so false
  // means the next look just sets the mark.
  bool lastLookVirtual = false;
};

Pack& ThePack() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Pack& pack = *new Pack;
  return pack;
}

// The battery the notebook runs on while off line power: battery 1 first,
// then battery 2 once the first is empty. -1 for none.
int PoweringBattery(const Pack& p) {
  for (int i = 0; i < 2; ++i) {
    const SimulatedBattery& b = p.batteries[i];
    if (b.Config().present && b.Charge() > 0) return i;
  }
  return -1;
}

// Splits the time at the points where a battery changes what it does. For example, if battery 1
// runs empty after 600 of 1000 seconds, the first stretch is 600 s with battery 1 carrying the
// load, and the next begins with battery 2 as the powering one. Zero or negative seconds do
// nothing.
void PassTime(Pack& p, double seconds) {
  // Stretches in which no battery changes what it does: an empty battery
  // hands the load to the other, a full one stops charging.
  // Two batteries change at most four times; the last stretch takes the rest.
  constexpr int kStretches = 8;
  for (int stretch = 1; seconds > 0 && stretch <= kStretches; ++stretch) {
    // Chosen anew for each stretch, because the previous one may have emptied the battery that
    // carried the load.
    const int powering = PoweringBattery(p);
    double step = seconds;
    if (stretch < kStretches) {
      // The earliest change on either battery ends the stretch for both, so the two always advance
      // by the same amount.
      for (int i = 0; i < 2; ++i) step = std::min(step, p.batteries[i].SecondsToChange(p.linePower, i == powering));
      step = std::clamp(step, 1e-3, seconds);
    }
    for (int i = 0; i < 2; ++i) p.batteries[i].PassTime(step, p.linePower, i == powering);
    seconds -= step;
  }
}

// Virtual time that passed since the last look reaches the batteries; a
// switch between real and virtual time only resets the mark.
void CatchUp(Pack& p) {
  const ULONGLONG now = emu::clock::Now();
  const bool isVirtual = emu::clock::IsVirtual();
  // The comparison with lastLook also protects the unsigned subtraction: a clock set back would
  // otherwise wrap to an enormous span.
  if (isVirtual && p.lastLookVirtual && now > p.lastLook) {
    PassTime(p, static_cast<double>(now - p.lastLook) / kFileTimeUnitsPerSecond);
  }
  // The mark moves even when no time was applied, so a period of real time is never charged to the
  // batteries later.
  p.lastLook = now;
  p.lastLookVirtual = isVirtual;
}

// What Windows reports of the power source, from the batteries as they are.
void PublishPowerStatus(const Pack& p) {
  SYSTEM_POWER_STATUS status{};
  status.ACLineStatus = p.linePower ? 1 : 0;
  ULONGLONG charge = 0, full = 0;
  bool charging = false;
  const int powering = PoweringBattery(p);
  for (int i = 0; i < 2; ++i) {
    const SimulatedBattery& b = p.batteries[i];
    if (!b.Config().present) continue;
    charge += b.Charge();
    full += b.Config().fullChargeCapacity;
    charging = charging || b.Activity(p.linePower, i == powering) == BatteryActivity::Charging;
  }
  // 0xFFFFFFFF is how Windows says that a life time is unknown; the first value is replaced below
  // only while a battery carries the load.
  status.BatteryLifeTime = 0xFFFFFFFF;
  status.BatteryFullLifeTime = 0xFFFFFFFF;
  // Zero when both bays are empty; the branch also keeps the percentage from dividing by zero.
  if (full == 0) {
    status.BatteryFlag = 128;  // no system battery
    status.BatteryLifePercent = 255;
  } else {
    const BYTE percent = static_cast<BYTE>(charge * 100 / full);
    status.BatteryLifePercent = percent;
    // Flag 1 is high, 2 low and 4 critical; 33 to 66 percent sets none. The test for critical
    // comes before the one for low, since 3 percent would satisfy both.
    status.BatteryFlag = percent > 66 ? 1 : (percent < 5 ? 4 : (percent < 33 ? 2 : 0));
    if (charging) status.BatteryFlag |= 8;
    if (!p.linePower && powering >= 0) {
      // mWh times 3600 over the discharge rate gives seconds: 20000 mWh at a rate of 10000 is 7200
      // s. The charge of both batteries counts, but only the rate of the one in use. A rate of 0
      // is taken as 1 to avoid dividing by zero.
      status.BatteryLifeTime = static_cast<DWORD>(charge * 3600 / std::max<DWORD>(1, p.batteries[powering].Config().dischargeRate));
    }
  }
  emu::sysinfo::SetPowerStatus(status);
}

// Runs body with the lock held and the batteries brought up to the current clock, and returns what
// body returns. It does not publish the power status; a body that changes something has to do that
// itself.
template <class Body>
auto Locked(Body body) {
  Pack& p = ThePack();
  std::lock_guard<std::mutex> guard(p.lock);
  CatchUp(p);
  return body(p);
}

// The number must fill the whole text: "0x1F" gives 31, while "12a", an empty text and a bare "0x"
// fail. The prefix is skipped by hand because from_chars does not accept one. A number above top
// fails too but has already been stored in value, so callers must test the result first.
bool ParseUnsigned(const std::string& text, unsigned long top, unsigned long& value) {
  int base = 10;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    begin += 2;
  }
  const auto [last, ec] = std::from_chars(begin, end, value, base);
  return ec == std::errc() && last == end && value <= top;
}

// A key over one number of a battery or of the pack: read and set under the
// pack's lock, the power status republished after a set.
void RegisterNumberKey(std::string key, std::string help, unsigned long top, std::function<unsigned long(Pack&)> get,
                       std::function<void(Pack&, unsigned long)> set, bool hex = false) {
  StateKey k;
  k.key = key;
  k.help = std::move(help);
  k.get = [get, hex] {
    const unsigned long value = Locked([&](Pack& p) { return get(p); });
    if (!hex) return std::to_string(value);
    char text[16];
    std::snprintf(text, sizeof(text), "0x%02lX", value);
    return std::string(text);
  };
  k.set = [set, top, key](const std::string& text, std::string& error) {
    unsigned long value = 0;
    // Parsed before the lock is taken, so bad text leaves the pack untouched.
    if (!ParseUnsigned(text, top, value)) {
      error = key + " takes 0 to " + std::to_string(top) + ", not '" + text + "'";
      return false;
    }
    Locked([&](Pack& p) {
      set(p, value);
      PublishPowerStatus(p);
      return 0;
    });
    return true;
  };
  RegisterStateKey(std::move(k));
}

void RegisterBatteryKeys(int i) {
  const std::string prefix = "battery" + std::to_string(i + 1) + ".";
  const auto battery = [i](Pack& p) -> SimulatedBattery& { return p.batteries[i]; };
  RegisterNumberKey(
      prefix + "present", "a battery is in the bay, 0 or 1", 1,
      [battery](Pack& p) { return battery(p).Config().present ? 1ul : 0ul; },
      [battery](Pack& p, unsigned long v) { battery(p).Config().present = v != 0; });
  RegisterNumberKey(
      prefix + "built_in", "the battery is built in (non-replaceable), 0 or 1", 1,
      [battery](Pack& p) { return battery(p).Config().builtIn ? 1ul : 0ul; },
      [battery](Pack& p, unsigned long v) { battery(p).Config().builtIn = v != 0; });
  RegisterNumberKey(
      prefix + "charge", "charge in percent of the full-charge capacity, 0 to 100", 100,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).Percent()); },
      [battery](Pack& p, unsigned long v) {
        SimulatedBattery& b = battery(p);
        // The product is formed in 64 bits so that it cannot wrap. With a capacity of 50000 mWh,
        // 80 percent becomes 40000 mWh.
        b.SetCharge(static_cast<DWORD>(static_cast<ULONGLONG>(b.Config().fullChargeCapacity) * v / 100));
      });
  RegisterNumberKey(
      prefix + "full_charge", "full-charge capacity in mWh (a larger charge is cut to it)", 1000000,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).Config().fullChargeCapacity); },
      [battery](Pack& p, unsigned long v) {
        SimulatedBattery& b = battery(p);
        b.Config().fullChargeCapacity = static_cast<DWORD>(v);
        // Storing the battery's own charge again applies the limit of the new capacity to it.
        b.SetCharge(b.Charge());
      });
  // Sorted after full_charge, so that a saved machine gets its exact charge back.
  RegisterNumberKey(
      prefix + "remaining", "charge in mWh, at most the full-charge capacity", 1000000,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).Charge()); },
      [battery](Pack& p, unsigned long v) { battery(p).SetCharge(static_cast<DWORD>(v)); });
  RegisterNumberKey(
      prefix + "design", "design capacity in mWh", 1000000,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).Config().designCapacity); },
      [battery](Pack& p, unsigned long v) { battery(p).Config().designCapacity = static_cast<DWORD>(v); });
  RegisterNumberKey(
      prefix + "condition", "condition bits the firmware reports (1 worn, 2 replace soon, 4 ... 7), 0 to 0xFF", 0xFF,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).Config().condition); },
      [battery](Pack& p, unsigned long v) { battery(p).Config().condition = static_cast<DWORD>(v); }, true);
  RegisterNumberKey(
      prefix + "start_threshold", "charge-start threshold in percent, 0 = off", 100,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).StartThreshold()); },
      [battery](Pack& p, unsigned long v) { battery(p).SetStartThreshold(static_cast<DWORD>(v)); });
  RegisterNumberKey(
      prefix + "stop_threshold", "charge-stop threshold in percent, 0 = off", 100,
      [battery](Pack& p) { return static_cast<unsigned long>(battery(p).StopThreshold()); },
      [battery](Pack& p, unsigned long v) { battery(p).SetStopThreshold(static_cast<DWORD>(v)); });
  RegisterNumberKey(
      prefix + "inhibit", "charging inhibited, 0 or 1", 1,
      [battery](Pack& p) { return battery(p).ChargeInhibited() ? 1ul : 0ul; },
      [battery](Pack& p, unsigned long v) { battery(p).SetChargeInhibited(v != 0); });
  RegisterNumberKey(
      prefix + "discharge", "forced discharge on, 0 or 1", 1,
      [battery](Pack& p) { return battery(p).ForcedDischarge() ? 1ul : 0ul; },
      [battery](Pack& p, unsigned long v) { battery(p).SetForcedDischarge(v != 0); });
}

void RegisterKeys() {
  RegisterNumberKey(
      "battery.ac", "the notebook runs on line power, 0 or 1", 1, [](Pack& p) { return p.linePower ? 1ul : 0ul; },
      [](Pack& p, unsigned long v) { p.linePower = v != 0; });
  // This key works on a kernel event instead of the pack, so it bypasses RegisterNumberKey and
  // does not republish the power status.
  StateKey gauge;
  gauge.key = "battery.gauge_reset";
  gauge.help = "the background process resets a battery gauge (its event is signalled), 0 or 1";
  gauge.get = [] { return std::string(emu::kernel::State(kGaugeResetEventName).signalled ? "1" : "0"); };
  gauge.set = [](const std::string& text, std::string& error) {
    if (text != "0" && text != "1") {
      error = "battery.gauge_reset takes 0 or 1, not '" + text + "'";
      return false;
    }
    SetGaugeReset(text == "1");
    return true;
  };
  RegisterStateKey(std::move(gauge));
  for (int i = 0; i < 2; ++i) RegisterBatteryKeys(i);
}

// Takes the lock directly instead of through Locked, as there is no point in passing time on
// batteries that are about to be discarded.
void ResetPack() {
  Pack& p = ThePack();
  std::lock_guard<std::mutex> guard(p.lock);
  p.installed = false;
  p.linePower = true;
  p.batteries = {};
  p.lastLookVirtual = false;
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-batteries", 50, ResetPack, nullptr, nullptr});
  return true;
}();

}  // namespace

void InstallBatteryPack(const BatteryPackConfig& config) {
  // Locked has just set the clock mark, so the new batteries start from now and are not charged
  // for earlier time.
  Locked([&](Pack& p) {
    p.installed = true;
    p.linePower = config.linePower;
    for (int i = 0; i < 2; ++i) p.batteries[i] = SimulatedBattery(config.batteries[i]);
    PublishPowerStatus(p);
    return 0;
  });
  RegisterKeys();
}

// The index counts from 1. The BatteryInBay is valid only during body: its battery is a reference
// into the pack, while linePower and powersNotebook are copies taken before body runs, so changing
// them has no effect on the pack.
bool WithBattery(DWORD index, const std::function<void(BatteryInBay&)>& body) {
  if (index != 1 && index != 2) return false;
  return Locked([&](Pack& p) {
    SimulatedBattery& b = p.batteries[index - 1];
    if (!p.installed || !b.Config().present) return false;
    BatteryInBay bay{b, p.linePower, PoweringBattery(p) == static_cast<int>(index - 1)};
    body(bay);
    PublishPowerStatus(p);
    return true;
  });
}

// The seconds come on top of any virtual time that Locked has just applied.
void AdvanceBatteries(double seconds) {
  Locked([&](Pack& p) {
    PassTime(p, seconds);
    PublishPowerStatus(p);
    return 0;
  });
}

void SetGaugeReset(bool on) {
  // The event is created on first use, even when it is being switched off, so that Reset and
  // Signal have an event to act on.
  if (!emu::kernel::State(kGaugeResetEventName).exists) emu::kernel::CreateEvent(kGaugeResetEventName, true, false);
  if (on) {
    emu::kernel::Signal(kGaugeResetEventName);
  } else {
    emu::kernel::Reset(kGaugeResetEventName);
  }
}

}  // namespace notebook
