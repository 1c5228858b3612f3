#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "win_oleauto.h"

namespace {

#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_VARIANT 0x0800

// The element type travels in front of the descriptor, as the type flag says.
struct ArrayBlock {
  VARTYPE vt;
  SAFEARRAY array;
};

ArrayBlock* BlockOf(SAFEARRAY* psa) {
  return reinterpret_cast<ArrayBlock*>(reinterpret_cast<BYTE*>(psa) - offsetof(ArrayBlock, array));
}

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_UI1:
      return 1;
    case VT_I4:
    case VT_UI4:
      return 4;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

// The element at the index, or null when the index is outside the bounds.
void* Element(SAFEARRAY* psa, const LONG* rgIndices) {
  const LONG offset = *rgIndices - psa->rgsabound[0].lLbound;
  if (offset < 0 || static_cast<ULONG>(offset) >= psa->rgsabound[0].cElements) return nullptr;
  return static_cast<BYTE*>(psa->pvData) + static_cast<size_t>(offset) * psa->cbElements;
}

HRESULT CheckOneDimension(SAFEARRAY* psa, UINT nDim) {
  if (psa == nullptr) return E_INVALIDARG;
  return nDim == 1 ? S_OK : DISP_E_BADINDEX;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  const ULONG size = ElementSize(vt);
  if (size == 0) return nullptr;
  auto* block = new (std::nothrow) ArrayBlock{};
  if (block == nullptr) return nullptr;
  block->vt = vt;
  SAFEARRAY& sa = block->array;
  sa.cDims = 1;
  sa.fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0) | (vt == VT_VARIANT ? FADF_VARIANT : 0);
  sa.cbElements = size;
  sa.rgsabound[0] = {cElements, lLbound};
  sa.pvData = std::calloc(cElements == 0 ? 1 : cElements, size);
  if (sa.pvData == nullptr) {
    delete block;
    return nullptr;
  }
  if (vt == VT_VARIANT) {
    for (ULONG i = 0; i < cElements; ++i) VariantInit(static_cast<VARIANT*>(sa.pvData) + i);
  }
  return &sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (psa == nullptr) return S_OK;
  if (psa->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  ArrayBlock* block = BlockOf(psa);
  for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i) {
    if (block->vt == VT_BSTR) SysFreeString(static_cast<BSTR*>(psa->pvData)[i]);
    if (block->vt == VT_VARIANT) VariantClear(static_cast<VARIANT*>(psa->pvData) + i);
  }
  std::free(psa->pvData);
  delete block;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (HRESULT hr = CheckOneDimension(psa, nDim); hr != S_OK) return hr;
  if (plLbound == nullptr) return E_INVALIDARG;
  *plLbound = psa->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (HRESULT hr = CheckOneDimension(psa, nDim); hr != S_OK) return hr;
  if (plUbound == nullptr) return E_INVALIDARG;
  *plUbound = psa->rgsabound[0].lLbound + static_cast<LONG>(psa->rgsabound[0].cElements) - 1;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (psa == nullptr || pvt == nullptr) return E_INVALIDARG;
  *pvt = BlockOf(psa)->vt;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr || pv == nullptr) return E_INVALIDARG;
  void* element = Element(psa, rgIndices);
  if (element == nullptr) return DISP_E_BADINDEX;
  switch (BlockOf(psa)->vt) {
    case VT_BSTR: {
      BSTR text = *static_cast<BSTR*>(element);
      BSTR copy = text == nullptr ? nullptr : SysAllocStringLen(text, SysStringLen(text));
      if (text != nullptr && copy == nullptr) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(pv) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      VariantInit(static_cast<VARIANT*>(pv));
      return VariantCopy(static_cast<VARIANT*>(pv), static_cast<VARIANT*>(element));
    default:
      std::memcpy(pv, element, psa->cbElements);
      return S_OK;
  }
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (psa == nullptr || rgIndices == nullptr || pv == nullptr) return E_INVALIDARG;
  void* element = Element(psa, rgIndices);
  if (element == nullptr) return DISP_E_BADINDEX;
  switch (BlockOf(psa)->vt) {
    case VT_BSTR: {
      const auto* text = static_cast<const OLECHAR*>(pv);
      BSTR copy = SysAllocString(text);
      if (copy == nullptr) return E_OUTOFMEMORY;
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = copy;
      return S_OK;
    }
    case VT_VARIANT: {
      VARIANT copy;
      VariantInit(&copy);
      if (HRESULT hr = VariantCopy(&copy, static_cast<const VARIANT*>(pv)); FAILED(hr)) return hr;
      VariantClear(static_cast<VARIANT*>(element));
      *static_cast<VARIANT*>(element) = copy;
      return S_OK;
    }
    default:
      std::memcpy(element, pv, psa->cbElements);
      return S_OK;
  }
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (ppsaOut == nullptr) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (psa == nullptr) return S_OK;
  const VARTYPE vt = BlockOf(psa)->vt;
  SAFEARRAY* copy = SafeArrayCreateVector(vt, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
  if (copy == nullptr) return E_OUTOFMEMORY;
  for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i) {
    void* from = static_cast<BYTE*>(psa->pvData) + static_cast<size_t>(i) * psa->cbElements;
    void* to = static_cast<BYTE*>(copy->pvData) + static_cast<size_t>(i) * psa->cbElements;
    HRESULT hr = S_OK;
    if (vt == VT_BSTR) {
      BSTR text = *static_cast<BSTR*>(from);
      *static_cast<BSTR*>(to) = text == nullptr ? nullptr : SysAllocStringLen(text, SysStringLen(text));
      if (text != nullptr && *static_cast<BSTR*>(to) == nullptr) hr = E_OUTOFMEMORY;
    } else if (vt == VT_VARIANT) {
      hr = VariantCopy(static_cast<VARIANT*>(to), static_cast<VARIANT*>(from));
    } else {
      std::memcpy(to, from, psa->cbElements);
    }
    if (FAILED(hr)) {
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *ppsaOut = copy;
  return S_OK;
}
