#include <cstdint>
#include <limits>
#include <optional>

#include "win_oleauto.h"

void VariantInit(VARIANT* pvarg) {
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
  pvarg->llVal = 0;
}

HRESULT VariantClear(VARIANT* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  if ((pvarg->vt & VT_ARRAY) != 0) {
    if (HRESULT hr = SafeArrayDestroy(pvarg->parray); FAILED(hr)) return hr;
  } else if (pvarg->vt == VT_BSTR) {
    SysFreeString(pvarg->bstrVal);
  } else if ((pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) && pvarg->punkVal != nullptr) {
    pvarg->punkVal->Release();
  }
  VariantInit(pvarg);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  if (pvargDest == pvargSrc) return S_OK;
  VARIANT copy = *pvargSrc;
  if ((pvargSrc->vt & VT_ARRAY) != 0) {
    if (HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray); FAILED(hr)) return hr;
  } else if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  } else if ((pvargSrc->vt == VT_UNKNOWN || pvargSrc->vt == VT_DISPATCH) && pvargSrc->punkVal != nullptr) {
    pvargSrc->punkVal->AddRef();
  }
  if (HRESULT hr = VariantClear(pvargDest); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *pvargDest = copy;
  return S_OK;
}

namespace {

std::optional<std::int64_t> WholeNumber(const VARIANT& v) {
  switch (v.vt) {
    case VT_BOOL:
      return v.boolVal != VARIANT_FALSE ? -1 : 0;
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_UI4:
      return v.ulVal;
    case VT_BSTR: {
      const UINT len = SysStringLen(v.bstrVal);
      if (len == 0) return std::nullopt;
      UINT i = 0;
      const bool negative = v.bstrVal[0] == u'-';
      if (negative) ++i;
      if (i == len) return std::nullopt;
      std::int64_t value = 0;
      for (; i < len; ++i) {
        const char16_t c = v.bstrVal[i];
        if (c < u'0' || c > u'9' || value > (std::int64_t{1} << 40)) return std::nullopt;
        value = value * 10 + (c - u'0');
      }
      return negative ? -value : value;
    }
    default:
      return std::nullopt;
  }
}

template <class T>
bool Fits(std::int64_t value) {
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT, VARTYPE vt) {
  if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
  const std::optional<std::int64_t> value = WholeNumber(*pvarSrc);
  if (!value) return DISP_E_TYPEMISMATCH;
  VARIANT result;
  VariantInit(&result);
  result.vt = vt;
  const std::int64_t n = *value;
  switch (vt) {
    case VT_BOOL:
      result.boolVal = n != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_UI1:
      if (!Fits<BYTE>(n)) return DISP_E_OVERFLOW;
      result.bVal = static_cast<BYTE>(n);
      break;
    case VT_I2:
      if (!Fits<SHORT>(n)) return DISP_E_OVERFLOW;
      result.iVal = static_cast<SHORT>(n);
      break;
    case VT_UI2:
      if (!Fits<USHORT>(n)) return DISP_E_OVERFLOW;
      result.uiVal = static_cast<USHORT>(n);
      break;
    case VT_I4:
      if (!Fits<LONG>(n)) return DISP_E_OVERFLOW;
      result.lVal = static_cast<LONG>(n);
      break;
    case VT_UI4:
      if (!Fits<ULONG>(n)) return DISP_E_OVERFLOW;
      result.ulVal = static_cast<ULONG>(n);
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  if (HRESULT hr = VariantClear(pvargDest); FAILED(hr)) return hr;
  *pvargDest = result;
  return S_OK;
}
