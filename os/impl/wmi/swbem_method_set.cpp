#include "wmi/swbem_method_set.h"

#include "wmi/swbem_method.h"

namespace emu::wmi {

HRESULT SWbemMethodSet::Item(BSTR strName, LONG, ISWbemMethod** objWbemMethod) {
  if (objWbemMethod == nullptr) return E_POINTER;
  *objWbemMethod = nullptr;
  ObjectData parameters;
  const HRESULT hr = MethodParameters(m_nameSpace, m_className, TextOf(strName), parameters);
  if (hr == WBEM_E_INVALID_METHOD) return WBEM_E_NOT_FOUND;
  if (FAILED(hr)) return hr;
  *objWbemMethod = new SWbemMethod(std::move(parameters));
  return S_OK;
}

}  // namespace emu::wmi
