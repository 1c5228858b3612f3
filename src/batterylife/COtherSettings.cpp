#include "batterylife/COtherSettings.h"

#include "batterylife/CChangeCPUSpeed.h"
#include "batterylife/CDisableCDRW.h"
#include "batterylife/CKeyboardBacklight.h"
#include "batterylife/CMuteAudio.h"
#include "batterylife/CSuspendService.h"

// Items and their places in the list: 0 CDisableCDRW, 1 CMuteAudio,
// 2 CSuspendService, 3 CChangeCPUSpeed, 4 CKeyboardBacklight; built in that
// order.
COtherSettings::COtherSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  Build<CDisableCDRW>(0);
  Build<CMuteAudio>(1);
  Build<CSuspendService>(2);
  Build<CChangeCPUSpeed>(3);
  Build<CKeyboardBacklight>(4);
  // ---- end of items ----
  ListItems();
}
