#include "wmi/wbem_enumerator.h"

#include "wmi/wbem_class_object.h"

namespace emu::wmi {

HRESULT WbemEnumerator::Next(LONG, ULONG uCount, IWbemClassObject** apObjects, ULONG* puReturned) {
  if (apObjects == nullptr || puReturned == nullptr) return WBEM_E_INVALID_PARAMETER;
  *puReturned = 0;
  std::lock_guard guard(m_lock);
  while (*puReturned < uCount && m_next < m_objects.size()) {
    const ObjectData& object = m_objects[m_next++];
    apObjects[(*puReturned)++] = new WbemClassObject(object);
    if (object.instance.deliveryFails) return WBEM_E_FAILED;
  }
  return *puReturned == uCount ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
}

HRESULT WbemEnumerator::Reset() {
  std::lock_guard guard(m_lock);
  m_next = 0;
  return WBEM_S_NO_ERROR;
}

}  // namespace emu::wmi
