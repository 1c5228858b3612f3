// Core Audio: the device enumerator, the endpoint devices it hands out and
// an endpoint's volume control, reduced to what finding the default output
// device and muting it take.
#pragma once
#include "win_com.h"

enum EDataFlow { eRender = 0, eCapture = 1, eAll = 2 };
enum ERole { eConsole = 0, eMultimedia = 1, eCommunications = 2 };

#define E_NOTFOUND HRESULT_FROM_WIN32(ERROR_NOT_FOUND)
#define AUDCLNT_E_DEVICE_INVALIDATED static_cast<HRESULT>(0x88890004L)

inline constexpr CLSID CLSID_MMDeviceEnumerator{
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
inline constexpr IID IID_IMMDeviceEnumerator{
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
inline constexpr IID IID_IMMDevice{0xD666063F, 0x1587, 0x4E43, {0x81, 0xF1, 0xB9, 0x48, 0xE8, 0x07, 0x36, 0x3F}};
inline constexpr IID IID_IAudioEndpointVolume{
    0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};

// Activation parameters are never needed here: only null is passed.
struct PROPVARIANT;

struct IAudioEndpointVolume : IUnknown {
  // E_POINTER for a null pointer; AUDCLNT_E_DEVICE_INVALIDATED once the
  // endpoint is gone.
  virtual HRESULT STDMETHODCALLTYPE GetMute(BOOL* pbMute) = 0;
  // S_OK when the state changed, S_FALSE when it already was bMute.
  virtual HRESULT STDMETHODCALLTYPE SetMute(BOOL bMute, LPCGUID pguidEventContext) = 0;

 protected:
  ~IAudioEndpointVolume() = default;
};

struct IMMDevice : IUnknown {
  // E_NOINTERFACE for an interface the endpoint lacks.
  virtual HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD dwClsCtx, PROPVARIANT* pActivationParams,
                                             void** ppInterface) = 0;

 protected:
  ~IMMDevice() = default;
};

struct IMMDeviceEnumerator : IUnknown {
  // E_NOTFOUND when the machine has no endpoint of that flow.
  virtual HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow dataFlow, ERole role,
                                                            IMMDevice** ppEndpoint) = 0;

 protected:
  ~IMMDeviceEnumerator() = default;
};
