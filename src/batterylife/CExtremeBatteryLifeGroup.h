// A group of Extreme Battery Life items. The group owns its items and lists
// them in the group's fixed order; a switch walks the list item by item, and
// the items' Result values link a switch-on to the next switch-off.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "afx.h"
#include "batterylife/CExtremeBatteryLifeItem.h"

class CExtremeBatteryLifeGroup {
 public:
  CExtremeBatteryLifeGroup() = default;
  CExtremeBatteryLifeGroup(const CExtremeBatteryLifeGroup&) = delete;
  CExtremeBatteryLifeGroup& operator=(const CExtremeBatteryLifeGroup&) = delete;
  // Deletes the items in the reverse of the order they were built.
  virtual ~CExtremeBatteryLifeGroup();

  // Whether some item is capable, asked in list order up to the first yes.
  virtual BOOL IsCapable();
  // Whether some item is estimable, asked in list order up to the first yes.
  virtual BOOL IsEstimable();
  // Re-reads what the items test, just before a switch.
  virtual BOOL Refresh() = 0;
  // Switches every item; wasOn says the mode was on before, so the items'
  // originals are saved already. Always TRUE: an item's failure is its Result.
  virtual BOOL Switch(BOOL on, BOOL wasOn);
  // The saving of the items that are enabled and estimable.
  virtual DWORD GetSavedPower();

  INT_PTR GetItemCount() const { return m_items.GetSize(); }
  CExtremeBatteryLifeItem* GetItem(INT_PTR index) const { return m_items.GetAt(index); }

 protected:
  // Builds one item of the group. place is the item's position in the
  // group's full list; items not on this machine's build leave gaps.
  template <class ITEM>
  ITEM* Build(int place) {
    auto item = std::make_unique<ITEM>();
    ITEM* built = item.get();
    m_built.emplace_back(place, std::move(item));
    return built;
  }
  // Lists the built items by their places.
  void ListItems();

 private:
  // In the order they were built.
  std::vector<std::pair<int, std::unique_ptr<CExtremeBatteryLifeItem>>> m_built;
  CTypedPtrArray<CPtrArray, CExtremeBatteryLifeItem*> m_items;
};
