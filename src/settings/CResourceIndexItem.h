// A choice whose name is a string resource of the language library and whose
// index and value are fixed when it is made.
#pragma once
#include "settings/CIndexItem.h"

class CResourceIndexItem : public CIndexItem {
 public:
  CResourceIndexItem(UINT resourceId, UINT index, UINT value);

  BOOL IsValid() const override { return TRUE; }
  // Empty when the language library has no such string.
  CString GetName() const override;
  UINT GetIndex() const override { return m_index; }
  UINT GetValue() const override { return m_value; }

 private:
  UINT m_resourceId;
  UINT m_index;
  UINT m_value;
};
