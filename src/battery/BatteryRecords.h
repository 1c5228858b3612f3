// The battery records of the firmware-interface library: the 309-byte status
// record (handed to clients unchanged), the 100-byte extended record and the
// 32-byte charge-control records, with the offsets this system reads or sets.
#pragma once
#include "platform/FirmwareRecord.h"

namespace battery {

struct Status {
  static constexpr size_t kSize = 309;
  static constexpr size_t kRecordSize = 0;  // set to kSize before the call
  static constexpr size_t kState = 8;       // i32: -2 not read, -1 error, 0 idle, 1 charging, 2 discharging
  static constexpr size_t kDelivering = 16;  // with state 2: the battery powers the notebook
  static constexpr size_t kCondition = 20;
  static constexpr size_t kFlag10Source = 28;  // 0x100 sets condition flag 10
  static constexpr size_t kPercentValid = 32;
  static constexpr size_t kPercent = 36;
  static constexpr size_t kRemainingValid = 40;
  static constexpr size_t kRemaining = 44;
  static constexpr size_t kTimeValid = 48;
  static constexpr size_t kTime = 52;  // minutes
  static constexpr size_t kChargeTimeValid = 56;
  static constexpr size_t kChargeTime = 60;  // minutes; the stop threshold scales it
  static constexpr size_t kVoltageValid = 64;
  static constexpr size_t kVoltage = 68;
  static constexpr size_t kCurrentValid = 72;
  static constexpr size_t kCurrent = 76;  // i32, negative while discharging
  static constexpr size_t kFullChargeValid = 96;
  static constexpr size_t kFullCharge = 100;
  static constexpr size_t kDesignValid = 104;
  static constexpr size_t kDesign = 108;
  static constexpr size_t kOrFlag = 128;
  static constexpr size_t kConditionSelector = 132;
  static constexpr size_t kIdentifierValid = 222;
  static constexpr size_t kIdentifier = 226;  // ANSI, NUL-terminated before kDateValid
  static constexpr size_t kDateValid = 253;
  static constexpr size_t kDate = 257;  // ANSI "%04d-%02d-%02d"
  static constexpr size_t kDateEnd = 285;
  static constexpr size_t kConditionFlag1 = 285;
  static constexpr size_t kWarningLevel = 289;
  static constexpr size_t kDateYears = 305;  // bits 12-15
};

struct Extended {
  static constexpr size_t kSize = 100;
  static constexpr size_t kRecordSize = 0;
  static constexpr size_t kNonReplaceable = 6;  // byte
  static constexpr size_t kExtFlag = 47;        // byte
};

struct ChargeThreshold {
  static constexpr size_t kSize = 32;
  static constexpr size_t kSettable = 0;
  static constexpr size_t kPercentage = 8;
};

struct InhibitCharge {
  static constexpr size_t kSize = 32;
  static constexpr size_t kAvailable = 0;
};

using StatusRecord = FirmwareRecord<Status::kSize>;
using ExtendedRecord = FirmwareRecord<Extended::kSize>;

// State values of the status record.
inline constexpr LONG kStateNotRead = -2;
inline constexpr LONG kStateError = -1;
inline constexpr LONG kStateCharging = 1;
inline constexpr LONG kStateDischarging = 2;

}  // namespace battery
