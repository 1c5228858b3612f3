#include "wmi/swbem_object_set.h"

#include "wmi/swbem_enum_variant.h"

namespace emu::wmi {

HRESULT SWbemObjectSet::get__NewEnum(IUnknown** pUnk) {
  if (pUnk == nullptr) return E_POINTER;
  *pUnk = new SWbemEnumVariant(m_objects);
  return S_OK;
}

HRESULT SWbemObjectSet::get_Count(LONG* iCount) {
  if (iCount == nullptr) return E_POINTER;
  *iCount = static_cast<LONG>(m_objects.size());
  return S_OK;
}

}  // namespace emu::wmi
