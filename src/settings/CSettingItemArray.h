// The item list of a setting. It owns its items: emptying or destroying the
// list deletes them.
#pragma once
#include "afx.h"

template <class ITEM>
class CSettingItemArray : public CTypedPtrArray<CPtrArray, ITEM*> {
  using Base = CTypedPtrArray<CPtrArray, ITEM*>;

 public:
  CSettingItemArray() = default;
  CSettingItemArray(const CSettingItemArray&) = delete;
  CSettingItemArray& operator=(const CSettingItemArray&) = delete;
  ~CSettingItemArray() { RemoveAll(); }

  void RemoveAll() {
    for (INT_PTR i = 0; i < Base::GetSize(); ++i) delete Base::GetAt(i);
    Base::RemoveAll();
  }
  // Deletes the item at the position and closes the gap.
  void DeleteAt(INT_PTR index) {
    ITEM* item = Base::GetAt(index);
    Base::RemoveAt(index);
    delete item;
  }
};
