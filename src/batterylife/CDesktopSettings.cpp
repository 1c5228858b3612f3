#include "batterylife/CDesktopSettings.h"

#include "batterylife/CEnergyWallpaper.h"
#include "batterylife/CHideSidebar.h"

// Items and their places in the list: 0 CEnergyWallpaper, 1 CHideSidebar;
// built in that order.
CDesktopSettings::CDesktopSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  Build<CEnergyWallpaper>(0);
  Build<CHideSidebar>(1);
  // ---- end of items ----
  ListItems();
}
