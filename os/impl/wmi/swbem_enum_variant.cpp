#include "wmi/swbem_enum_variant.h"

#include "wmi/swbem_object.h"

namespace emu::wmi {

HRESULT SWbemEnumVariant::Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) {
  if (rgVar == nullptr) return E_POINTER;
  ULONG fetched = 0;
  {
    std::lock_guard guard(m_lock);
    for (; fetched < celt && m_next < m_objects.size(); ++fetched) {
      VariantInit(&rgVar[fetched]);
      rgVar[fetched].vt = VT_DISPATCH;
      rgVar[fetched].pdispVal = new SWbemObject(m_objects[m_next++]);
    }
  }
  if (pCeltFetched != nullptr) *pCeltFetched = fetched;
  return fetched == celt ? S_OK : S_FALSE;
}

HRESULT SWbemEnumVariant::Reset() {
  std::lock_guard guard(m_lock);
  m_next = 0;
  return S_OK;
}

}  // namespace emu::wmi
