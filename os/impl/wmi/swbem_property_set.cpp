#include "wmi/swbem_property_set.h"

#include "wmi/swbem_property.h"

namespace emu::wmi {

HRESULT SWbemPropertySet::Item(BSTR strName, LONG, ISWbemProperty** objWbemProperty) {
  if (objWbemProperty == nullptr) return E_POINTER;
  *objWbemProperty = nullptr;
  VARIANT probe;
  if (HRESULT hr = m_object->Get(TextOf(strName), ArrayForm::Variants, &probe, nullptr); FAILED(hr)) return hr;
  VariantClear(&probe);
  *objWbemProperty = new SWbemProperty(m_object, std::u16string(TextOf(strName)));
  return S_OK;
}

}  // namespace emu::wmi
