#include "batterylife/CWirelessSettings.h"

// Items and their places in the list: 0 CDisableWirelessLanRadios,
// 1 CDisableWirelessWanRadios, 2 CDisableBluetooth, 3 CUWBRadios,
// 4 CDisableWiMaxRadios; built in that order.
CWirelessSettings::CWirelessSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  // ---- end of items ----
  ListItems();
}

// The radio tool is not part of this build: the radios' state cannot be asked.
BOOL CWirelessSettings::Refresh() { return FALSE; }
