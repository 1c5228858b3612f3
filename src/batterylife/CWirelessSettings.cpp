#include "batterylife/CWirelessSettings.h"

#include "batterylife/CDisableBluetooth.h"
#include "batterylife/CDisableWiMaxRadios.h"
#include "batterylife/CDisableWirelessLanRadios.h"
#include "batterylife/CDisableWirelessWanRadios.h"
#include "batterylife/CLkFnF5.h"
#include "batterylife/CUWBRadios.h"

// Items and their places in the list: 0 CDisableWirelessLanRadios,
// 1 CDisableWirelessWanRadios, 2 CDisableBluetooth, 3 CUWBRadios,
// 4 CDisableWiMaxRadios; built in that order.
CWirelessSettings::CWirelessSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  Build<CDisableWirelessLanRadios>(0);
  Build<CDisableWirelessWanRadios>(1);
  Build<CDisableBluetooth>(2);
  Build<CUWBRadios>(3);
  Build<CDisableWiMaxRadios>(4);
  // ---- end of items ----
  ListItems();
}

BOOL CWirelessSettings::Refresh() { return CLkFnF5::GetInstance()->QueryAllStatus(); }
