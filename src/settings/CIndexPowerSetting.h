// A setting whose values are choices from a list of items. An index is the
// operating system's possible-value index of a choice (an item's GetIndex),
// whatever the item's position in the list.
#pragma once
#include "settings/CIndexItem.h"
#include "settings/CPowerSetting.h"
#include "settings/CSettingItemArray.h"

class CIndexPowerSetting : public CPowerSetting {
 public:
  virtual BOOL CheckAcAccess() = 0;
  virtual BOOL CheckDcAccess() = 0;
  // Owned by the setting; callers only read it.
  virtual const CSettingItemArray<CIndexItem>& GetItems() const = 0;
  // Never null: an item of the list, or the shared invalid item when the value
  // cannot be read or has no item.
  virtual CIndexItem* GetDcItem() = 0;
  virtual CIndexItem* GetAcItem() = 0;
  virtual BOOL WriteDcIndex(UINT index) = 0;
  virtual BOOL WriteAcIndex(UINT index) = 0;
  // Writes the index of the item that has this value.
  virtual BOOL WriteDcValue(UINT value) = 0;
  virtual BOOL WriteAcValue(UINT value) = 0;
  virtual void RemoveItemByValue(UINT value) = 0;
  // FALSE, index untouched, when no item has the value.
  virtual BOOL FindIndexOfValue(UINT value, UINT* index) = 0;
  virtual void SetPendingAc(UINT index) = 0;
  virtual void SetPendingDc(UINT index) = 0;
  // Writes the pending AC index, then the pending DC index.
  virtual void ApplyPending() = 0;
  // Hands the pending AC index, then the pending DC index, to the other setting.
  virtual void CopyPendingTo(CIndexPowerSetting& other) = 0;

 protected:
  // The index of the first item in list order that has the value.
  static BOOL FindIndexOfValueIn(const CSettingItemArray<CIndexItem>& items, UINT value, UINT* index) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      if (items[i]->GetValue() == value) {
        *index = items[i]->GetIndex();
        return TRUE;
      }
    }
    return FALSE;
  }
};
