#include "batterylife/GetDefaultEndpointVolume.h"

IAudioEndpointVolume* GetDefaultEndpointVolume() {
  void* object = nullptr;
  if (FAILED(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL, IID_IMMDeviceEnumerator, &object))) {
    return nullptr;
  }
  auto* enumerator = static_cast<IMMDeviceEnumerator*>(object);
  IMMDevice* device = nullptr;
  if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) {
    enumerator->Release();
    return nullptr;
  }
  void* volume = nullptr;
  const HRESULT activated = device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume);
  device->Release();
  enumerator->Release();
  return SUCCEEDED(activated) ? static_cast<IAudioEndpointVolume*>(volume) : nullptr;
}
