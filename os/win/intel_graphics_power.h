// The Intel graphics driver's COM server for the panel's power data: its
// class, its interface, and the data block the interface reads. Of the
// interface's method table this platform declares the two methods the
// system calls, at the places the driver has them (12 and 43, counting
// IUnknown's three from 0); the places between answer E_NOTIMPL.
#pragma once
#include "win_com.h"
#include "win_oleauto.h"

inline constexpr CLSID CLSID_IntelGraphicsPower{
    0x7160A13D, 0x73DA, 0x4CEA, {0x95, 0xB9, 0x37, 0x35, 0x64, 0x78, 0x58, 0x8A}};
inline constexpr IID IID_IIntelGraphicsPower{
    0xF932C038, 0x6484, 0x45CA, {0x8F, 0xA1, 0x7C, 0x8C, 0x27, 0x9F, 0x7A, 0xEE}};
// The panel's power data block, 160 bytes.
inline constexpr GUID GUID_IntelPanelPowerData{
    0x9EE756C6, 0x4D97, 0x4B5D, {0xBB, 0x93, 0xB8, 0x54, 0xE7, 0x27, 0xA6, 0x74}};
inline constexpr DWORD kIntelPanelPowerDataSize = 160;

#define INTEL_GRAPHICS_UNUSED_METHOD(n) \
  virtual HRESULT STDMETHODCALLTYPE UnusedMethod##n() { return E_NOTIMPL; }

struct IIntelGraphicsPower : IUnknown {
  INTEL_GRAPHICS_UNUSED_METHOD(3)
  INTEL_GRAPHICS_UNUSED_METHOD(4)
  INTEL_GRAPHICS_UNUSED_METHOD(5)
  INTEL_GRAPHICS_UNUSED_METHOD(6)
  INTEL_GRAPHICS_UNUSED_METHOD(7)
  INTEL_GRAPHICS_UNUSED_METHOD(8)
  INTEL_GRAPHICS_UNUSED_METHOD(9)
  INTEL_GRAPHICS_UNUSED_METHOD(10)
  INTEL_GRAPHICS_UNUSED_METHOD(11)
  // The device at the index of the display ("\\.\Display1").
  virtual HRESULT STDMETHODCALLTYPE EnumerateDevice(BSTR displayName, DWORD index, DWORD* deviceId,
                                                    DWORD* deviceType, DWORD* status) = 0;
  INTEL_GRAPHICS_UNUSED_METHOD(13)
  INTEL_GRAPHICS_UNUSED_METHOD(14)
  INTEL_GRAPHICS_UNUSED_METHOD(15)
  INTEL_GRAPHICS_UNUSED_METHOD(16)
  INTEL_GRAPHICS_UNUSED_METHOD(17)
  INTEL_GRAPHICS_UNUSED_METHOD(18)
  INTEL_GRAPHICS_UNUSED_METHOD(19)
  INTEL_GRAPHICS_UNUSED_METHOD(20)
  INTEL_GRAPHICS_UNUSED_METHOD(21)
  INTEL_GRAPHICS_UNUSED_METHOD(22)
  INTEL_GRAPHICS_UNUSED_METHOD(23)
  INTEL_GRAPHICS_UNUSED_METHOD(24)
  INTEL_GRAPHICS_UNUSED_METHOD(25)
  INTEL_GRAPHICS_UNUSED_METHOD(26)
  INTEL_GRAPHICS_UNUSED_METHOD(27)
  INTEL_GRAPHICS_UNUSED_METHOD(28)
  INTEL_GRAPHICS_UNUSED_METHOD(29)
  INTEL_GRAPHICS_UNUSED_METHOD(30)
  INTEL_GRAPHICS_UNUSED_METHOD(31)
  INTEL_GRAPHICS_UNUSED_METHOD(32)
  INTEL_GRAPHICS_UNUSED_METHOD(33)
  INTEL_GRAPHICS_UNUSED_METHOD(34)
  INTEL_GRAPHICS_UNUSED_METHOD(35)
  INTEL_GRAPHICS_UNUSED_METHOD(36)
  INTEL_GRAPHICS_UNUSED_METHOD(37)
  INTEL_GRAPHICS_UNUSED_METHOD(38)
  INTEL_GRAPHICS_UNUSED_METHOD(39)
  INTEL_GRAPHICS_UNUSED_METHOD(40)
  INTEL_GRAPHICS_UNUSED_METHOD(41)
  INTEL_GRAPHICS_UNUSED_METHOD(42)
  // Sends the block filled with the request and answers into it; error is
  // the driver's own code, 0 on success.
  virtual HRESULT STDMETHODCALLTYPE ReadData(GUID blockId, DWORD size, BYTE* block, DWORD* error) = 0;

 protected:
  ~IIntelGraphicsPower() = default;
};

#undef INTEL_GRAPHICS_UNUSED_METHOD
