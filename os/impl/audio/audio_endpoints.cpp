#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "com/builtin_servers.h"
#include "emu/audio.h"
#include "emu/machine.h"

namespace emu::audio {
namespace {

struct Audio {
  std::mutex lock;
  std::optional<Endpoint> render;
  std::map<Call, HRESULT> primed;
  std::vector<BOOL> setMuteLog;
};

Audio& audio() {
  static Audio a;
  return a;
}

// Takes the failure primed for the call, if any.
std::optional<HRESULT> TakeFailure(Audio& a, Call call) {
  auto it = a.primed.find(call);
  if (it == a.primed.end()) return std::nullopt;
  const HRESULT hr = it->second;
  a.primed.erase(it);
  return hr;
}

// Answers riid when it is IUnknown or the object's one interface.
template <class Interface>
HRESULT Answer(Interface* object, REFIID riid, void** ppv, const IID& own) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, own)) return E_NOINTERFACE;
  object->AddRef();
  *ppv = object;
  return S_OK;
}

class EndpointVolume : public ComObject<IAudioEndpointVolume> {
 public:
  explicit EndpointVolume(std::u16string id) : m_id(std::move(id)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return Answer<IAudioEndpointVolume>(this, riid, ppv, IID_IAudioEndpointVolume);
  }

  HRESULT STDMETHODCALLTYPE GetMute(BOOL* pbMute) override {
    if (pbMute == nullptr) return E_POINTER;
    Audio& a = audio();
    std::lock_guard guard(a.lock);
    if (const auto failure = TakeFailure(a, Call::GetMute)) return *failure;
    if (!Mine(a)) return AUDCLNT_E_DEVICE_INVALIDATED;
    *pbMute = a.render->muted ? TRUE : FALSE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetMute(BOOL bMute, LPCGUID) override {
    Audio& a = audio();
    std::lock_guard guard(a.lock);
    a.setMuteLog.push_back(bMute);
    if (const auto failure = TakeFailure(a, Call::SetMute)) return *failure;
    if (!Mine(a)) return AUDCLNT_E_DEVICE_INVALIDATED;
    const bool muted = bMute != FALSE;
    if (a.render->muted == muted) return S_FALSE;
    a.render->muted = muted;
    return S_OK;
  }

 private:
  // Must hold the lock.
  bool Mine(const Audio& a) const { return a.render && a.render->id == m_id; }

  const std::u16string m_id;
};

class Device : public ComObject<IMMDevice> {
 public:
  explicit Device(std::u16string id) : m_id(std::move(id)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return Answer<IMMDevice>(this, riid, ppv, IID_IMMDevice);
  }

  HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** ppInterface) override {
    if (ppInterface == nullptr) return E_POINTER;
    *ppInterface = nullptr;
    {
      Audio& a = audio();
      std::lock_guard guard(a.lock);
      if (const auto failure = TakeFailure(a, Call::Activate)) return *failure;
      if (!a.render || a.render->id != m_id) return AUDCLNT_E_DEVICE_INVALIDATED;
    }
    if (!IsEqualIID(iid, IID_IAudioEndpointVolume)) return E_NOINTERFACE;
    auto* volume = new EndpointVolume(m_id);
    *ppInterface = static_cast<IAudioEndpointVolume*>(volume);
    return S_OK;
  }

 private:
  const std::u16string m_id;
};

class DeviceEnumerator : public ComObject<IMMDeviceEnumerator> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return Answer<IMMDeviceEnumerator>(this, riid, ppv, IID_IMMDeviceEnumerator);
  }

  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow dataFlow, ERole role, IMMDevice** ppEndpoint) override {
    if (ppEndpoint == nullptr) return E_POINTER;
    *ppEndpoint = nullptr;
    if (dataFlow != eRender && dataFlow != eCapture) return E_INVALIDARG;
    if (role != eConsole && role != eMultimedia && role != eCommunications) return E_INVALIDARG;
    std::u16string id;
    {
      Audio& a = audio();
      std::lock_guard guard(a.lock);
      if (const auto failure = TakeFailure(a, Call::GetDefaultAudioEndpoint)) return *failure;
      // The machine has output endpoints only.
      if (dataFlow != eRender || !a.render) return E_NOTFOUND;
      id = a.render->id;
    }
    *ppEndpoint = static_cast<IMMDevice*>(new Device(std::move(id)));
    return S_OK;
  }
};

HRESULT CreateEnumerator(REFIID riid, void** ppv) {
  auto* enumerator = new DeviceEnumerator;
  const HRESULT hr = enumerator->QueryInterface(riid, ppv);
  enumerator->Release();
  return hr;
}

[[maybe_unused]] const bool g_registered = [] {
  RegisterArea({.name = "audio", .rank = 0, .reset = [] {
                  Audio& a = audio();
                  std::lock_guard guard(a.lock);
                  a.render.reset();
                  a.primed.clear();
                  a.setMuteLog.clear();
                }});
  com::RegisterBuiltInServer(CLSID_MMDeviceEnumerator, CLSCTX_INPROC_SERVER, CreateEnumerator);
  return true;
}();

}  // namespace

void SetRenderEndpoint(Endpoint endpoint) {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  a.render = std::move(endpoint);
}

void RemoveRenderEndpoint() {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  a.render.reset();
}

std::optional<Endpoint> RenderEndpoint() {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  return a.render;
}

void SetRenderMuted(bool muted) {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  if (a.render) a.render->muted = muted;
}

void FailNextCall(Call call, HRESULT hr) {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  a.primed[call] = hr;
}

std::vector<BOOL> SetMuteLog() {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  return a.setMuteLog;
}

void ClearSetMuteLog() {
  Audio& a = audio();
  std::lock_guard guard(a.lock);
  a.setMuteLog.clear();
}

}  // namespace emu::audio
