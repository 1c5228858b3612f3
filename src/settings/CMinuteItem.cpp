#include "settings/CMinuteItem.h"

#include <utility>

namespace {
constexpr UINT kNeverText = 400;
constexpr UINT kMinutesText = 754;
constexpr UINT kOneMinuteText = 755;
}  // namespace

CMinuteItem::CMinuteItem(std::unique_ptr<CValueItem> inner) : m_inner(std::move(inner)) {}

CString CMinuteItem::GetName() const {
  const UINT seconds = m_inner->GetValue();
  if (seconds != 0 && seconds < 60) return m_inner->GetName();
  return FormatValue(GetValue());
}

CString CMinuteItem::GetUnits(UINT minutes) const {
  CString units;
  if (minutes != 0 && units.LoadString(minutes == 1 ? kOneMinuteText : kMinutesText)) return units;
  units.LoadString(kNeverText);
  return units;
}

CString CMinuteItem::FormatValue(UINT minutes) const {
  if (minutes == 0) return GetUnits(0);
  CString text;
  text.Format(u"%d %s", static_cast<int>(minutes), GetUnits(minutes));
  return text;
}
