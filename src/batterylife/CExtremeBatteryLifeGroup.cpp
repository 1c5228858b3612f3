#include "batterylife/CExtremeBatteryLifeGroup.h"

#include <algorithm>

#include "batterylife/ExtremeBatteryLifeKeys.h"

CExtremeBatteryLifeGroup::~CExtremeBatteryLifeGroup() {
  while (!m_built.empty()) m_built.pop_back();
}

void CExtremeBatteryLifeGroup::ListItems() {
  std::vector<std::pair<int, CExtremeBatteryLifeItem*>> byPlace;
  for (const auto& [place, item] : m_built) byPlace.emplace_back(place, item.get());
  std::stable_sort(byPlace.begin(), byPlace.end(),
                   [](const auto& left, const auto& right) { return left.first < right.first; });
  m_items.RemoveAll();
  for (const auto& entry : byPlace) m_items.Add(entry.second);
}

BOOL CExtremeBatteryLifeGroup::IsCapable() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    if (m_items.GetAt(i)->IsCapable()) return TRUE;
  }
  return FALSE;
}

BOOL CExtremeBatteryLifeGroup::IsEstimable() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    if (m_items.GetAt(i)->IsEstimable()) return TRUE;
  }
  return FALSE;
}

// The Result tells an applied item from one that had nothing to do, so a
// switch-off undoes exactly what a switch-on changed, whatever the enable
// values say by then, and a second switch-off restores nothing again.
BOOL CExtremeBatteryLifeGroup::Switch(BOOL on, BOOL wasOn) {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    CExtremeBatteryLifeItem* item = m_items.GetAt(i);
    const DWORD result = item->GetResult();
    if (on) {
      // With the mode on, an applied item keeps the original it saved first;
      // one that was not applied yet saves before it changes anything.
      const bool inPlace = wasOn && result == kEblResultApplied;
      if (!inPlace && !item->SaveOriginal()) {
        item->SetResult(kEblResultFailed);
        continue;
      }
      const DWORD enabled = item->IsEnabled();
      const BOOL applied = item->Apply();
      if (inPlace || (applied && enabled)) {
        item->SetResult(kEblResultApplied);
      } else {
        item->SetResult(applied ? kEblResultDone : kEblResultFailed);
      }
    } else if (result == kEblResultApplied) {
      item->SetResult(item->Restore() ? kEblResultDone : kEblResultFailed);
    } else if (result == kEblResultFailed) {
      item->SetResult(kEblResultDone);
    }
  }
  return TRUE;
}

DWORD CExtremeBatteryLifeGroup::GetSavedPower() {
  DWORD total = 0;
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    CExtremeBatteryLifeItem* item = m_items.GetAt(i);
    if (item->IsEnabled() && item->IsEstimable()) total += item->GetSavedPower();
  }
  return total;
}
