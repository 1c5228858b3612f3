#include "wmi/swbem_services.h"

#include "win_string.h"
#include "wmi/swbem_object_set.h"

namespace emu::wmi {

HRESULT SWbemServices::InstancesOf(BSTR strClass, LONG, IDispatch*, ISWbemObjectSet** objWbemObjectSet) {
  if (objWbemObjectSet == nullptr) return E_POINTER;
  *objWbemObjectSet = nullptr;
  if (TextOf(strClass).empty()) return WBEM_E_INVALID_PARAMETER;
  std::vector<ObjectData> objects;
  if (HRESULT hr = emu::wmi::InstancesOf(m_nameSpace, TextOf(strClass), objects); FAILED(hr)) return hr;
  *objWbemObjectSet = new SWbemObjectSet(std::move(objects));
  return S_OK;
}

HRESULT SWbemServices::ExecQuery(BSTR strQuery, BSTR strQueryLanguage, LONG, IDispatch*,
                                 ISWbemObjectSet** objWbemObjectSet) {
  if (objWbemObjectSet == nullptr) return E_POINTER;
  *objWbemObjectSet = nullptr;
  // The scripting objects take WQL when no language is named.
  if (!TextOf(strQueryLanguage).empty() && !EqualsNoCase(TextOf(strQueryLanguage), u"WQL")) {
    return WBEM_E_INVALID_QUERY_TYPE;
  }
  std::vector<ObjectData> objects;
  if (HRESULT hr = Query(m_nameSpace, TextOf(strQuery), objects); FAILED(hr)) return hr;
  *objWbemObjectSet = new SWbemObjectSet(std::move(objects));
  return S_OK;
}

}  // namespace emu::wmi
