// The steps the five radio items share; each item gives its facts. An item
// switches its radio off at switch-on and back to what it was at switch-off,
// through the radio tool, and reads the radios' state from the tool's status
// word, which the wireless group refreshes before every switch.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"
#include "batterylife/CLkFnF5.h"

struct RadioFacts {
  LPCWSTR valueName;  // enable, Result and "Original" value
  DWORD lockedBits;   // any of them set: the radio cannot be switched
  DWORD onBit;        // saved with its place value: 0x100, not 1
  DWORD saving;       // when the radio is on
  BOOL (CLkFnF5::*set)(DWORD on);
  // Switches off even when the status says the radio is off already.
  bool alwaysSwitchOff = false;
};

namespace radio_item {

BOOL IsCapable(const RadioFacts& facts);
DWORD GetSavedPower(CExtremeBatteryLifeItem& item, const RadioFacts& facts);
BOOL SaveOriginal(const RadioFacts& facts);
BOOL Apply(CExtremeBatteryLifeItem& item, const RadioFacts& facts);
BOOL Restore(const RadioFacts& facts);

}  // namespace radio_item
