// The Extreme Battery Life mode's items and what they saved, as text lines,
// for a person looking at a machine (zoltctl ebl items); and the settings
// page's choice of an item.
#pragma once
#include <string>

#include "windows.h"

class CExtremeBatteryLife;

std::string DescribeBatteryLifeItems(CExtremeBatteryLife& mode);

enum class ItemEnableResult { Written, NoSuchItem, NotCapable };
// Writes the item's enable value through the item, as the settings page does.
ItemEnableResult EnableBatteryLifeItem(CExtremeBatteryLife& mode, LPCWSTR name, DWORD value);
