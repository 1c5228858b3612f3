// The sensor interface: the sensor manager lists the sensors of a type; a
// sensor answers its properties and its present data report. Property values
// travel in PROPVARIANTs that the caller frees with PropVariantClear. Of each
// interface this platform declares the methods the system calls.
#pragma once
#include "win_com.h"
#include "win_oleauto.h"

struct PROPERTYKEY {
  GUID fmtid;
  DWORD pid;
};
using REFPROPERTYKEY = const PROPERTYKEY&;

// Property types beyond the variant's: a 32-bit float and a counted vector.
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_VECTOR = 0x1000;

struct CAUB {
  ULONG cElems;
  BYTE* pElems;
};

struct PROPVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    BYTE bVal;
    USHORT uiVal;
    ULONG ulVal;
    float fltVal;
    CAUB caub;
    LONGLONG hVal;
  };
};
static_assert(sizeof(PROPVARIANT) == 8 + 2 * sizeof(void*));

void PropVariantInit(PROPVARIANT* pvar);
// Frees a vector's elements (CoTaskMemFree) and leaves the value VT_EMPTY.
HRESULT PropVariantClear(PROPVARIANT* pvar);

inline constexpr CLSID CLSID_SensorManager{
    0x77A1C827, 0xFCD2, 0x4689, {0x89, 0x15, 0x9D, 0x61, 0x3C, 0xC5, 0xFA, 0x3E}};
inline constexpr IID IID_ISensorManager{
    0xBD77DB67, 0x45A8, 0x42DC, {0x8D, 0x00, 0x6D, 0xCF, 0x15, 0xF8, 0x37, 0x7A}};
inline constexpr GUID SENSOR_TYPE_AMBIENT_LIGHT{
    0x97F115C8, 0x599A, 0x4153, {0x88, 0x94, 0xD2, 0xD1, 0x28, 0x99, 0x91, 0x8A}};

inline constexpr GUID SENSOR_PROPERTY_COMMON_GUID{
    0x7F8383EC, 0xD3EC, 0x495C, {0xA8, 0xCF, 0xB8, 0xBB, 0xE8, 0x5C, 0x29, 0x20}};
// VT_UI4: 0 built into the computer, 1 attached, 2 external.
inline constexpr PROPERTYKEY SENSOR_PROPERTY_CONNECTION_TYPE{SENSOR_PROPERTY_COMMON_GUID, 11};
// VT_VECTOR | VT_UI1: pairs of 32-bit numbers, lux then percentage.
inline constexpr PROPERTYKEY SENSOR_PROPERTY_LIGHT_RESPONSE_CURVE{SENSOR_PROPERTY_COMMON_GUID, 16};
inline constexpr DWORD SENSOR_CONNECTION_TYPE_PC_INTEGRATED = 0;

// VT_R4: the light level in lux.
inline constexpr PROPERTYKEY SENSOR_DATA_TYPE_LIGHT_LEVEL_LUX{
    {0xE4C77CE2, 0xDCB7, 0x46E9, {0x84, 0x39, 0x4F, 0xEC, 0x54, 0x88, 0x33, 0xA6}}, 2};

struct ISensorDataReport : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSensorValue(REFPROPERTYKEY key, PROPVARIANT* value) = 0;

 protected:
  ~ISensorDataReport() = default;
};

struct ISensor : IUnknown {
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for a property the sensor lacks.
  virtual HRESULT STDMETHODCALLTYPE GetProperty(REFPROPERTYKEY key, PROPVARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetData(ISensorDataReport** report) = 0;

 protected:
  ~ISensor() = default;
};

struct ISensorCollection : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetAt(ULONG index, ISensor** sensor) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) = 0;

 protected:
  ~ISensorCollection() = default;
};

struct ISensorManager : IUnknown {
  // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) and no collection when none is of the type.
  virtual HRESULT STDMETHODCALLTYPE GetSensorsByType(REFGUID type, ISensorCollection** sensors) = 0;

 protected:
  ~ISensorManager() = default;
};
