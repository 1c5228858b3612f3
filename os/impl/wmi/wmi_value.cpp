#include "wmi/wmi_value.h"

namespace emu::wmi {
namespace {

HRESULT ByteArray(const std::vector<BYTE>& bytes, ArrayForm form, VARIANT* out) {
  SAFEARRAY* array =
      SafeArrayCreateVector(form == ArrayForm::Elements ? VT_UI1 : VT_VARIANT, 0, static_cast<ULONG>(bytes.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  for (LONG i = 0; i < static_cast<LONG>(bytes.size()); ++i) {
    BYTE b = bytes[static_cast<size_t>(i)];
    VARIANT element;
    VariantInit(&element);
    element.vt = VT_UI1;
    element.bVal = b;
    void* from = form == ArrayForm::Elements ? static_cast<void*>(&b) : static_cast<void*>(&element);
    if (HRESULT hr = SafeArrayPutElement(array, &i, from); FAILED(hr)) {
      SafeArrayDestroy(array);
      return hr;
    }
  }
  out->vt = VT_ARRAY | (form == ArrayForm::Elements ? VT_UI1 : VT_VARIANT);
  out->parray = array;
  return S_OK;
}

HRESULT BytesFromArray(SAFEARRAY* array, std::vector<BYTE>& bytes) {
  VARTYPE vt = VT_EMPTY;
  LONG low = 0;
  LONG high = -1;
  if (FAILED(SafeArrayGetVartype(array, &vt)) || FAILED(SafeArrayGetLBound(array, 1, &low)) ||
      FAILED(SafeArrayGetUBound(array, 1, &high))) {
    return WBEM_E_TYPE_MISMATCH;
  }
  for (LONG i = low; i <= high; ++i) {
    if (vt == VT_UI1) {
      BYTE b = 0;
      SafeArrayGetElement(array, &i, &b);
      bytes.push_back(b);
      continue;
    }
    if (vt != VT_VARIANT) return WBEM_E_TYPE_MISMATCH;
    VARIANT element;
    VARIANT asByte;
    VariantInit(&asByte);
    SafeArrayGetElement(array, &i, &element);
    const HRESULT hr = VariantChangeType(&asByte, &element, 0, VT_UI1);
    VariantClear(&element);
    if (FAILED(hr)) return WBEM_E_TYPE_MISMATCH;
    bytes.push_back(asByte.bVal);
  }
  return S_OK;
}

}  // namespace

HRESULT ToVariant(const Value& value, ArrayForm form, VARIANT* out) {
  VariantInit(out);
  if (std::holds_alternative<std::monostate>(value)) {
    out->vt = VT_NULL;
  } else if (const bool* b = std::get_if<bool>(&value)) {
    out->vt = VT_BOOL;
    out->boolVal = *b ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (const BYTE* u8 = std::get_if<BYTE>(&value)) {
    out->vt = VT_UI1;
    out->bVal = *u8;
  } else if (const DWORD* u32 = std::get_if<DWORD>(&value)) {
    out->vt = VT_I4;
    out->lVal = static_cast<LONG>(*u32);
  } else if (const LONG* s32 = std::get_if<LONG>(&value)) {
    out->vt = VT_I4;
    out->lVal = *s32;
  } else if (const std::u16string* text = std::get_if<std::u16string>(&value)) {
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    if (out->bstrVal == nullptr) {
      VariantInit(out);
      return E_OUTOFMEMORY;
    }
  } else {
    return ByteArray(std::get<std::vector<BYTE>>(value), form, out);
  }
  return S_OK;
}

HRESULT FromVariant(const VARIANT& in, Value& out) {
  switch (in.vt) {
    case VT_EMPTY:
    case VT_NULL:
      out = std::monostate{};
      return S_OK;
    case VT_BOOL:
      out = in.boolVal != VARIANT_FALSE;
      return S_OK;
    case VT_UI1:
      out = in.bVal;
      return S_OK;
    case VT_I2:
      out = static_cast<LONG>(in.iVal);
      return S_OK;
    case VT_I4:
      out = in.lVal;
      return S_OK;
    case VT_UI4:
      out = static_cast<DWORD>(in.ulVal);
      return S_OK;
    case VT_BSTR:
      out = std::u16string(in.bstrVal == nullptr ? u"" : in.bstrVal, SysStringLen(in.bstrVal));
      return S_OK;
    default:
      break;
  }
  if ((in.vt & VT_ARRAY) == 0 || in.parray == nullptr) return WBEM_E_TYPE_MISMATCH;
  std::vector<BYTE> bytes;
  if (HRESULT hr = BytesFromArray(in.parray, bytes); FAILED(hr)) return hr;
  out = std::move(bytes);
  return S_OK;
}

CIMTYPE CimTypeOf(const Value& value) {
  static constexpr CIMTYPE kTypes[] = {CIM_STRING,  CIM_BOOLEAN, CIM_UINT8, CIM_UINT32,
                                       CIM_SINT32, CIM_STRING,  CIM_UINT8 | CIM_FLAG_ARRAY};
  return kTypes[value.index()];
}

}  // namespace emu::wmi
