// The class library's client-side COM holders: an interface reference, a
// BSTR and a VARIANT, each released when the holder goes.
#pragma once
#include <utility>

#include "win_oleauto.h"

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(const CComPtr&) = delete;
  CComPtr& operator=(const CComPtr&) = delete;
  ~CComPtr() { Release(); }

  void Release() {
    if (p != nullptr) std::exchange(p, nullptr)->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(T* object) {
    Release();
    p = object;
  }
  T* Detach() { return std::exchange(p, nullptr); }
  // For an out argument: the holder must be empty.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  operator T*() const { return p; }  // NOLINT: implicit, as in the class library
  bool operator!() const { return p == nullptr; }

  T* p = nullptr;
};

class CComBSTR {
 public:
  explicit CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}
  CComBSTR(const CComBSTR&) = delete;
  CComBSTR& operator=(const CComBSTR&) = delete;
  ~CComBSTR() { SysFreeString(m_str); }
  operator BSTR() const { return m_str; }  // NOLINT: implicit, as in the class library

  BSTR m_str;
};

class CComVariant : public VARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const CComVariant&) = delete;
  CComVariant& operator=(const CComVariant&) = delete;
  ~CComVariant() { VariantClear(this); }
  HRESULT Clear() { return VariantClear(this); }
};
