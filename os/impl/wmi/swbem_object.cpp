#include "wmi/swbem_object.h"

#include "wmi/swbem_method_set.h"
#include "wmi/swbem_property_set.h"

namespace emu::wmi {

HRESULT SWbemObject::get_Properties_(ISWbemPropertySet** objWbemPropertySet) {
  if (objWbemPropertySet == nullptr) return E_POINTER;
  *objWbemPropertySet = new SWbemPropertySet(m_object);
  return S_OK;
}

HRESULT SWbemObject::get_Methods_(ISWbemMethodSet** objWbemMethodSet) {
  if (objWbemMethodSet == nullptr) return E_POINTER;
  const ObjectData self = m_object->Snapshot();
  *objWbemMethodSet = new SWbemMethodSet(self.nameSpace, self.className);
  return S_OK;
}

HRESULT SWbemObject::ExecMethod_(BSTR strMethodName, IDispatch* objWbemInParameters, LONG, IDispatch*,
                                 ISWbemObject** objWbemOutParameters) {
  if (objWbemOutParameters != nullptr) *objWbemOutParameters = nullptr;
  if (TextOf(strMethodName).empty()) return WBEM_E_INVALID_PARAMETER;
  std::vector<Property> in;
  if (objWbemInParameters != nullptr) {
    auto* parameters = dynamic_cast<SWbemObject*>(objWbemInParameters);
    if (parameters == nullptr) return WBEM_E_INVALID_PARAMETER;
    in = parameters->Snapshot().instance.properties;
  }
  const ObjectData self = m_object->Snapshot();
  ObjectData out;
  const HRESULT hr = RunMethod(self.nameSpace, self.instance.relativePath, TextOf(strMethodName), in, out);
  if (SUCCEEDED(hr) && objWbemOutParameters != nullptr) *objWbemOutParameters = new SWbemObject(std::move(out));
  return hr;
}

}  // namespace emu::wmi
