// The factory of the value items that value settings own.
#pragma once
#include <memory>

#include "platform/CGuid.h"
#include "settings/CValueItem.h"

// Kind 1 presents the setting's seconds as minutes; every other kind is the
// plain number. The value starts at 0.
std::unique_ptr<CValueItem> CreateValueItem(const CGuid& subgroup, const CGuid& setting, UINT kind);
