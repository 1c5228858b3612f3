// The firmware library's battery exports: the batteries' status and extended
// records, their charge thresholds, inhibit charge and forced discharge, over
// the notebook's battery bays. Each takes the battery index (1 or 2) first.
#pragma once
#include <map>
#include <string>

namespace notebook {

std::map<std::string, void*> FirmwareBatteryExports();

}  // namespace notebook
