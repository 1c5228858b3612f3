/*
 * Implements the firmware library's battery calls and hands them out as a table of names and
 * addresses. A call passes through RunFirmwareExport, which counts it and may answer an injected
 * failure, then through WithBattery, which finds the bay; only then is a record read or filled
 * from the simulated battery. The record calls share OnBattery for the null and empty-bay answers,
 * and the two charge thresholds share one template. Everything runs under the firmware library's
 * lock.
 */
#include "firmware_battery_exports.h"

#include <cstring>

#include "battery_pack.h"
#include "firmware_library.h"

namespace notebook {
namespace {

// Fields of the 32-byte charge-control records.
constexpr size_t kCapable = 0;     // the feature is there
// Get and set use the same offset for a value, so a record filled by a get can be changed in place
// and passed to the matching set.
constexpr size_t kInhibited = 4;   // inhibit record: charging is inhibited
constexpr size_t kPercent = 8;     // threshold records
constexpr size_t kDischarge = 12;  // discharge record: 1 forced discharge runs

void PutDword(BYTE* record, size_t offset, DWORD value) { std::memcpy(record + offset, &value, sizeof(value)); }
// Copies bytes instead of casting the pointer, because the caller's buffer has no promised
// alignment.
DWORD GetDword(const BYTE* record, size_t offset) {
  DWORD value;
  std::memcpy(&value, record + offset, sizeof(value));
  return value;
}

// An export on one battery's record: bad arguments and an empty bay answer
// their statuses, otherwise the body's.
template <class Body>
DWORD OnBattery(const char* exportName, DWORD index, BYTE* record, Body body) {
  // Counting and injected failures come before the null check, so even a call with a null record
  // is counted and can use up an injected failure. The body runs with the library's lock held and
  // must not call another export or GetFirmwareState, which would lock the same mutex again.
  return RunFirmwareExport(exportName, [&]() -> DWORD {
    if (record == nullptr) return kFirmwareBadValue;
    // This status stands when WithBattery does not run the callback, which is how an empty bay is
    // answered.
    DWORD status = kFirmwareNotSupported;
    WithBattery(index, [&](BatteryInBay& bay) { status = body(bay, record); });
    return status;
  });
}

DWORD SM_IsSmartBatteryInstalled(DWORD index) {
  // The empty callback only asks whether a battery is there. The result is the answer and not a
  // status, so an injected failure with status 1 reads as "installed".
  return RunFirmwareExport(__func__, [&]() -> DWORD { return WithBattery(index, [](BatteryInBay&) {}) ? 1 : 0; });
}

DWORD SM_GetSmartBatteryStatusEx(DWORD index, BYTE* status, BYTE* extended) {
  return RunFirmwareExport(__func__, [&]() -> DWORD {
    // The caller must store each record's size in its first DWORD. Both are checked before the
    // battery is looked up, so a wrong size in either leaves both records unfilled.
    if (status == nullptr || extended == nullptr || GetDword(status, 0) != kBatteryStatusSize ||
        GetDword(extended, 0) != kBatteryExtendedSize) {
      return kFirmwareBadValue;
    }
    const bool there = WithBattery(index, [&](BatteryInBay& bay) {
      bay.battery.FillStatus(status, bay.linePower, bay.powersNotebook);
      bay.battery.FillExtended(extended);
    });
    return there ? 0 : kFirmwareNotSupported;
  });
}

// The get and the set of one threshold; a set of 0 switches it off.
template <bool BatteryConfig::*capable, DWORD (SimulatedBattery::*get)() const,
          void (SimulatedBattery::*set)(DWORD)>
struct Threshold {
  static DWORD Get(const char* name, DWORD index, BYTE* record) {
    return OnBattery(name, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
      // A get succeeds even when the feature is absent: the capability field then says 0 and the
      // percentage is still filled in.
      PutDword(r, kCapable, bay.battery.Config().*capable ? 1 : 0);
      PutDword(r, kPercent, (bay.battery.*get)());
      return 0;
    });
  }
  static DWORD Set(const char* name, DWORD index, BYTE* record) {
    return OnBattery(name, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
      if (!(bay.battery.Config().*capable)) return kFirmwareNotSupported;
      const DWORD percent = GetDword(r, kPercent);
      // Accepts 0 to 100 inclusive; 101 is refused and the old threshold stays.
      if (percent > 100) return kFirmwareBadValue;
      (bay.battery.*set)(percent);
      return 0;
    });
  }
};
using StartThreshold = Threshold<&BatteryConfig::startThresholdCapable, &SimulatedBattery::StartThreshold,
                                 &SimulatedBattery::SetStartThreshold>;
using StopThreshold = Threshold<&BatteryConfig::stopThresholdCapable, &SimulatedBattery::StopThreshold,
                                &SimulatedBattery::SetStopThreshold>;

// __func__ supplies the name under which calls are counted and failures injected, so the
// function's name has to match its key in the table below.
DWORD SM_GetChargeStartCapacityThreshold(DWORD index, BYTE* record) { return StartThreshold::Get(__func__, index, record); }
DWORD SM_SetChargeStartCapacityThreshold(DWORD index, BYTE* record) { return StartThreshold::Set(__func__, index, record); }
DWORD SM_GetChargeStopCapacityThreshold(DWORD index, BYTE* record) { return StopThreshold::Get(__func__, index, record); }
DWORD SM_SetChargeStopCapacityThreshold(DWORD index, BYTE* record) { return StopThreshold::Set(__func__, index, record); }

DWORD SM_GetInhibitChargeStatus(DWORD index, BYTE* record) {
  return OnBattery(__func__, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
    PutDword(r, kCapable, bay.battery.Config().inhibitCapable ? 1 : 0);
    PutDword(r, kInhibited, bay.battery.ChargeInhibited() ? 1 : 0);
    return 0;
  });
}

DWORD SM_SetInhibitChargeStatus(DWORD index, BYTE* record) {
  return OnBattery(__func__, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
    if (!bay.battery.Config().inhibitCapable) return kFirmwareNotSupported;
    // Any nonzero value inhibits charging, whereas the discharge set accepts just 0 and 1.
    bay.battery.SetChargeInhibited(GetDword(r, kInhibited) != 0);
    return 0;
  });
}

DWORD SM_GetDischargeStatus(DWORD index, BYTE* record) {
  return OnBattery(__func__, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
    PutDword(r, kCapable, bay.battery.Config().dischargeCapable ? 1 : 0);
    PutDword(r, kDischarge, bay.battery.ForcedDischarge() ? 1 : 0);
    return 0;
  });
}

DWORD SM_SetDischargeStatus(DWORD index, BYTE* record) {
  return OnBattery(__func__, index, record, [](BatteryInBay& bay, BYTE* r) -> DWORD {
    if (!bay.battery.Config().dischargeCapable) return kFirmwareNotSupported;
    const DWORD on = GetDword(r, kDischarge);
    if (on > 1) return kFirmwareBadValue;
    // After the range check, 1 starts the forced discharge and 0 ends it.
    bay.battery.SetForcedDischarge(on == 1);
    return 0;
  });
}

template <class Fn>
void* Export(Fn fn) {
  // The signature is lost here, so whoever calls through the table must cast back to the export's
  // exact type.
  return reinterpret_cast<void*>(fn);
}

}  // namespace

std::map<std::string, void*> FirmwareBatteryExports() {
  return {
      {"SM_IsSmartBatteryInstalled", Export(&SM_IsSmartBatteryInstalled)},
      {"SM_GetSmartBatteryStatusEx", Export(&SM_GetSmartBatteryStatusEx)},
      {"SM_GetChargeStartCapacityThreshold", Export(&SM_GetChargeStartCapacityThreshold)},
      {"SM_SetChargeStartCapacityThreshold", Export(&SM_SetChargeStartCapacityThreshold)},
      {"SM_GetChargeStopCapacityThreshold", Export(&SM_GetChargeStopCapacityThreshold)},
      {"SM_SetChargeStopCapacityThreshold", Export(&SM_SetChargeStopCapacityThreshold)},
      {"SM_GetInhibitChargeStatus", Export(&SM_GetInhibitChargeStatus)},
      {"SM_SetInhibitChargeStatus", Export(&SM_SetInhibitChargeStatus)},
      {"SM_GetDischargeStatus", Export(&SM_GetDischargeStatus)},
      {"SM_SetDischargeStatus", Export(&SM_SetDischargeStatus)},
  };
}

}  // namespace notebook
