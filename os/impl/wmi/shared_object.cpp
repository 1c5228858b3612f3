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

namespace {

// A whole number takes the property's own type, as WMI converts a value to
// the type the class declares.
HRESULT ToTypeOf(const Value& declared, const VARIANT& value, Value& out) {
  VARTYPE vt = VT_EMPTY;
  if (std::holds_alternative<bool>(declared)) vt = VT_BOOL;
  if (std::holds_alternative<BYTE>(declared)) vt = VT_UI1;
  if (std::holds_alternative<DWORD>(declared)) vt = VT_UI4;
  if (std::holds_alternative<LONG>(declared)) vt = VT_I4;
  if (vt == VT_EMPTY || value.vt == VT_NULL || value.vt == VT_EMPTY) return FromVariant(value, out);
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &value, 0, vt))) return WBEM_E_TYPE_MISMATCH;
  return FromVariant(converted, out);
}

}  // namespace

HRESULT SharedObject::Put(std::u16string_view name, const VARIANT& value) {
  std::lock_guard guard(m_lock);
  for (Property& p : m_data.instance.properties) {
    if (EqualsNoCase(p.name, name)) {
      Value converted;
      if (HRESULT hr = ToTypeOf(p.value, value, converted); FAILED(hr)) return hr;
      p.value = std::move(converted);
      return S_OK;
    }
  }
  Value converted;
  if (HRESULT hr = FromVariant(value, converted); FAILED(hr)) return hr;
  if (!m_data.isParameters) return WBEM_E_NOT_FOUND;
  m_data.instance.properties.push_back({std::u16string(name), std::move(converted)});
  return S_OK;
}

}  // namespace emu::wmi
