/*
 * Reads a battery's Automatic bits from its settings key, passing 7 as default.
 */
#include "battery/CDualModeBatteryAutomaticMode.h"

#include "battery/CZoltBattery.h"
#include "battery/DualModeBatteryValues.h"

DWORD CDualModeBatteryAutomaticMode::GetAutomaticMode() const {
  return ReadDualModeBatteryValue(m_battery->GetSettingsKeyPath(), u"Automatic", kDefaultAutomatic);
}
