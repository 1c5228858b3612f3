#include "batterylife/CDesktopSettings.h"

// Items and their places in the list: 0 CEnergyWallpaper, 1 CHideSidebar;
// built in that order.
CDesktopSettings::CDesktopSettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  // ---- end of items ----
  ListItems();
}
