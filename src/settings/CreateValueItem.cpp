#include "settings/CreateValueItem.h"

#include "settings/CMinuteItem.h"
#include "settings/CRegularValueItem.h"

namespace {
constexpr UINT kMinutesKind = 1;
}  // namespace

std::unique_ptr<CValueItem> CreateValueItem(const CGuid& subgroup, const CGuid& setting, UINT kind) {
  auto seconds = std::make_unique<CRegularValueItem>(subgroup, setting);
  if (kind == kMinutesKind) return std::make_unique<CMinuteItem>(std::move(seconds));
  return seconds;
}
