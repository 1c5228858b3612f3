#include "wmi/shared_object.h"

#include "win_string.h"

namespace emu::wmi {

HRESULT SharedObject::Get(std::u16string_view name, ArrayForm form, VARIANT* out, CIMTYPE* type) const {
  if (out == nullptr) return WBEM_E_INVALID_PARAMETER;
  VariantInit(out);
  std::lock_guard guard(m_lock);
  Property system;
  const Property* property = FindProperty(m_data, name, system);
  if (property == nullptr) return WBEM_E_NOT_FOUND;
  if (type != nullptr) *type = CimTypeOf(property->value);
  return ToVariant(property->value, form, out);
}

HRESULT SharedObject::Put(std::u16string_view name, const VARIANT& value) {
  Value converted;
  if (HRESULT hr = FromVariant(value, converted); FAILED(hr)) return hr;
  std::lock_guard guard(m_lock);
  for (Property& p : m_data.instance.properties) {
    if (EqualsNoCase(p.name, name)) {
      p.value = std::move(converted);
      return S_OK;
    }
  }
  if (!m_data.isParameters) return WBEM_E_NOT_FOUND;
  m_data.instance.properties.push_back({std::u16string(name), std::move(converted)});
  return S_OK;
}

}  // namespace emu::wmi
