#include "wmi/wbem_services.h"

#include "win_string.h"
#include "wmi/wbem_class_object.h"
#include "wmi/wbem_enumerator.h"

namespace emu::wmi {
namespace {

HRESULT Enumerate(HRESULT found, std::vector<ObjectData> objects, IEnumWbemClassObject** ppEnum) {
  if (FAILED(found)) return found;
  *ppEnum = new WbemEnumerator(std::move(objects));
  return WBEM_S_NO_ERROR;
}

}  // namespace

HRESULT WbemServices::GetObject(const BSTR strObjectPath, LONG, IWbemContext*, IWbemClassObject** ppObject,
                                IWbemCallResult** ppCallResult) {
  if (ppCallResult != nullptr) *ppCallResult = nullptr;
  if (ppObject == nullptr || TextOf(strObjectPath).empty()) return WBEM_E_INVALID_PARAMETER;
  *ppObject = nullptr;
  ObjectData object;
  if (HRESULT hr = GetObjectAt(m_nameSpace, TextOf(strObjectPath), object); FAILED(hr)) return hr;
  *ppObject = new WbemClassObject(std::move(object));
  return WBEM_S_NO_ERROR;
}

HRESULT WbemServices::CreateInstanceEnum(const BSTR strFilter, LONG, IWbemContext*, IEnumWbemClassObject** ppEnum) {
  if (ppEnum == nullptr || TextOf(strFilter).empty()) return WBEM_E_INVALID_PARAMETER;
  *ppEnum = nullptr;
  std::vector<ObjectData> objects;
  const HRESULT hr = InstancesOf(m_nameSpace, TextOf(strFilter), objects);
  return Enumerate(hr, std::move(objects), ppEnum);
}

HRESULT WbemServices::ExecQuery(const BSTR strQueryLanguage, const BSTR strQuery, LONG, IWbemContext*,
                                IEnumWbemClassObject** ppEnum) {
  if (ppEnum == nullptr || strQuery == nullptr) return WBEM_E_INVALID_PARAMETER;
  *ppEnum = nullptr;
  if (!EqualsNoCase(TextOf(strQueryLanguage), u"WQL")) return WBEM_E_INVALID_QUERY_TYPE;
  std::vector<ObjectData> objects;
  const HRESULT hr = Query(m_nameSpace, TextOf(strQuery), objects);
  return Enumerate(hr, std::move(objects), ppEnum);
}

HRESULT WbemServices::ExecMethod(const BSTR strObjectPath, const BSTR strMethodName, LONG, IWbemContext*,
                                 IWbemClassObject* pInParams, IWbemClassObject** ppOutParams,
                                 IWbemCallResult** ppCallResult) {
  if (ppCallResult != nullptr) *ppCallResult = nullptr;
  if (ppOutParams != nullptr) *ppOutParams = nullptr;
  if (TextOf(strObjectPath).empty() || TextOf(strMethodName).empty()) return WBEM_E_INVALID_PARAMETER;
  std::vector<Property> in;
  if (pInParams != nullptr) {
    auto* parameters = dynamic_cast<WbemClassObject*>(pInParams);
    if (parameters == nullptr) return WBEM_E_INVALID_PARAMETER;
    in = parameters->Snapshot().instance.properties;
  }
  ObjectData out;
  const HRESULT hr = RunMethod(m_nameSpace, TextOf(strObjectPath), TextOf(strMethodName), in, out);
  if (SUCCEEDED(hr) && ppOutParams != nullptr) *ppOutParams = new WbemClassObject(std::move(out));
  return hr;
}

}  // namespace emu::wmi
