// The records the firmware-interface library ("ZOXIF64V.Dll") fills and takes:
// sizes and the offsets of the fields this system reads or sets. The keyboard
// records are packed, so their DWORDs sit at odd offsets.
#pragma once
#include "platform/FirmwareRecord.h"

namespace qkpwr {

struct LcdBrightness {
  static constexpr size_t kSize = 16;
  static constexpr size_t kControlled = 8;  // DWORD: the firmware controls the display brightness
  static constexpr size_t kHighest = 12;    // WORD: levels run from 0 to this
  static constexpr size_t kCurrent = 14;    // WORD
};

struct Sound {
  static constexpr size_t kSize = 66;
  static constexpr size_t kSound = 18;           // DWORD
  static constexpr size_t kLidBeepCapable = 50;  // DWORD
  static constexpr size_t kLidBeep = 54;         // DWORD: the lid-close beep is on
};

struct FanControl {
  static constexpr size_t kSize = 40;
  static constexpr size_t kPresent = 0;  // DWORD
  static constexpr size_t kCapability0 = 4;
  static constexpr size_t kCapability1 = 8;
  static constexpr size_t kCapability2 = 12;
  static constexpr size_t kMode = 16;  // WORD: 0, 1 or 2
};

struct CpuPerfControl {
  static constexpr size_t kSize = 16;
  static constexpr size_t kPresent = 0;  // DWORD
  static constexpr size_t kEnabled = 8;  // DWORD
  static constexpr size_t kMode = 14;    // WORD: 0 to 3
};

struct DockingOption {
  static constexpr size_t kSize = 40;
  static constexpr size_t kOption = 24;  // DWORD
};

struct CpuPowerSavingOption {
  static constexpr size_t kSize = 24;
  static constexpr size_t kOption = 16;  // DWORD
};

struct PciBusPowerSavingOption {
  static constexpr size_t kSize = 16;
  static constexpr size_t kOption = 0;  // DWORD
  static constexpr size_t kValue = 8;   // DWORD
};

// The library's size of these two is its own; the system reads only the first DWORD.
struct CdRomStatus {
  static constexpr size_t kSize = 16;
  static constexpr size_t kPresent = 0;  // DWORD
};

struct UsbPortPowerSetting {
  static constexpr size_t kSize = 16;
  static constexpr size_t kEnabled = 0;  // DWORD
};

// Both the keyboard light and the keyboard backlight.
struct KeyboardLight {
  static constexpr size_t kSize = 16;
  static constexpr size_t kCapability0 = 1;  // DWORD
  static constexpr size_t kCapability1 = 5;  // DWORD
  static constexpr size_t kState = 13;       // BYTE: on/off, or the backlight level
};

// The keyboard sets: the backlight level in the first byte of a record as
// long as the get record, the rest zero; the light's state in a 4-byte record.
struct KeyboardBacklightSet {
  static constexpr size_t kSize = 16;
  static constexpr size_t kLevel = 0;  // BYTE
};

struct KeyboardLightSet {
  static constexpr size_t kSize = 4;
  static constexpr size_t kState = 0;  // DWORD: 0 off
};

struct AirplaneMode {
  static constexpr size_t kSize = 8;
  static constexpr size_t kSwitchable = 0;  // DWORD
  static constexpr size_t kState = 4;       // DWORD: 1 on, 0 off
};

struct Discharge {
  static constexpr size_t kSize = 32;
  static constexpr size_t kAvailable = 0;  // DWORD: forced discharge is available
  static constexpr size_t kState = 12;     // DWORD
};

// The text buffer of SM_GetLastConditionData: a date of 10 characters, a
// separator, then a decimal number.
inline constexpr size_t kConditionTextSize = 80;
inline constexpr size_t kConditionDateLength = 10;

template <class Layout>
using Record = FirmwareRecord<Layout::kSize>;

}  // namespace qkpwr
