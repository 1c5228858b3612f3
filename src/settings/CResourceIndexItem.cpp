#include "settings/CResourceIndexItem.h"

CResourceIndexItem::CResourceIndexItem(UINT resourceId, UINT index, UINT value)
    : m_resourceId(resourceId), m_index(index), m_value(value) {}

CString CResourceIndexItem::GetName() const {
  CString name;
  name.LoadString(m_resourceId);
  return name;
}
