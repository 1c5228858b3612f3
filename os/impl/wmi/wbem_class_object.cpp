#include "wmi/wbem_class_object.h"

namespace emu::wmi {

HRESULT WbemClassObject::Get(LPCWSTR wszName, LONG, VARIANT* pVal, CIMTYPE* pType, LONG* plFlavor) {
  if (wszName == nullptr) return WBEM_E_INVALID_PARAMETER;
  if (plFlavor != nullptr) *plFlavor = 0;
  return m_object.Get(wszName, ArrayForm::Elements, pVal, pType);
}

HRESULT WbemClassObject::Put(LPCWSTR wszName, LONG, VARIANT* pVal, CIMTYPE) {
  if (wszName == nullptr || pVal == nullptr) return WBEM_E_INVALID_PARAMETER;
  return m_object.Put(wszName, *pVal);
}

HRESULT WbemClassObject::GetMethod(LPCWSTR wszName, LONG, IWbemClassObject** ppInSignature,
                                   IWbemClassObject** ppOutSignature) {
  if (wszName == nullptr || ppOutSignature != nullptr) return WBEM_E_INVALID_PARAMETER;
  if (ppInSignature != nullptr) *ppInSignature = nullptr;
  const ObjectData self = m_object.Snapshot();
  if (!self.isClass) return WBEM_E_INVALID_OPERATION;
  ObjectData parameters;
  if (HRESULT hr = MethodParameters(self.nameSpace, self.className, wszName, parameters); FAILED(hr)) return hr;
  if (ppInSignature != nullptr && !parameters.instance.properties.empty()) {
    *ppInSignature = new WbemClassObject(std::move(parameters));
  }
  return S_OK;
}

HRESULT WbemClassObject::SpawnInstance(LONG, IWbemClassObject** ppNewInstance) {
  if (ppNewInstance == nullptr) return WBEM_E_INVALID_PARAMETER;
  ObjectData copy = m_object.Snapshot();
  copy.isClass = false;
  *ppNewInstance = new WbemClassObject(std::move(copy));
  return S_OK;
}

}  // namespace emu::wmi
