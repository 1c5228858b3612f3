#include "batterylife/COtherSettings.h"

#include "batterylife/CSuspendService.h"

// Items and their places in the list: 0 CDisableCDRW, 1 CMuteAudio,
// 2 CSuspendService, 3 CChangeCPUSpeed, 4 CKeyboardBacklight; built in that
// order.
COtherSettings::COtherSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  Build<CSuspendService>(2);  // ebl-display
  // ---- end of items ----
  ListItems();
}
