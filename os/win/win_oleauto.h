// Automation types: BSTR texts, VARIANT values, one-dimensional SAFEARRAYs,
// and the two interfaces the scripting objects of WMI are reached through.
#pragma once
#include "win_com.h"

// A length-prefixed, null-terminated UTF-16 text; null is the empty text.
using BSTR = OLECHAR*;
using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005L)
#define DISP_E_OVERFLOW static_cast<HRESULT>(0x8002000AL)
#define DISP_E_BADINDEX static_cast<HRESULT>(0x8002000BL)
#define DISP_E_ARRAYISLOCKED static_cast<HRESULT>(0x8002000DL)
#define DISP_E_BADVARTYPE static_cast<HRESULT>(0x80020008L)

BSTR SysAllocString(const OLECHAR* psz);
// len characters of strIn (or zeros when strIn is null), then a terminator.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT len);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_ARRAY = 0x2000,
};

struct IDispatch;
struct SAFEARRAY;

// A user-defined record; never held by a variant of this platform, but it
// gives VARIANT its Windows size.
struct VariantRecord {
  void* pvRecord;
  void* pRecInfo;
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    USHORT uiVal;
    ULONG ulVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    void* byref;
    VariantRecord brecVal;
  };
};
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

void VariantInit(VARIANT* pvarg);
// Frees what the variant owns (text, array, interface reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* pvarg);
// A deep copy: texts and arrays are duplicated, interfaces gain a reference.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
// Whole-number conversions among VT_BOOL, VT_UI1, VT_I2, VT_UI2, VT_I4 and
// VT_UI4, and a decimal text of a whole number to any of them;
// DISP_E_OVERFLOW when the value does not fit, DISP_E_TYPEMISMATCH otherwise.
HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  SAFEARRAYBOUND rgsabound[1];
};

// One-dimensional arrays of VT_UI1, VT_I4, VT_UI4, VT_BSTR or VT_VARIANT elements.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// A deep copy, as SafeArrayGetElement copies each element.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Copies the element out: a BSTR is duplicated, a VARIANT copied deeply.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);

inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// This platform offers no late binding: objects that are dispatch objects on
// Windows are reached through their own interfaces, which derive from this one.
struct IDispatch : IUnknown {
 protected:
  ~IDispatch() = default;
};

struct IEnumVARIANT : IUnknown {
  // Fills up to celt variants; S_FALSE when fewer than celt were left.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;

 protected:
  ~IEnumVARIANT() = default;
};
