// A choice of an index setting as the operating system offers it: possible
// value `index` of the setting, with its friendly name and value read anew
// at each call.
#pragma once
#include "platform/CGuid.h"
#include "settings/CIndexItem.h"

class CRegularIndexItem : public CIndexItem {
 public:
  CRegularIndexItem(const CGuid& subgroup, const CGuid& setting, UINT index);

  // A possible value without a readable, non-empty name is no choice.
  BOOL IsValid() const override { return GetName().IsEmpty() ? FALSE : TRUE; }
  // Empty when the name cannot be read.
  CString GetName() const override;
  UINT GetIndex() const override { return m_index; }
  // 0 unless the possible value reads as a REG_DWORD.
  UINT GetValue() const override;

 private:
  CGuid m_subgroup;
  CGuid m_setting;
  UINT m_index;
};
