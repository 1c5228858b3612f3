/*
 * Follows the Core Audio chain from enumerator to device to endpoint volume against an emulated
 * render endpoint. The emu::audio functions act as the machine's side: they set the endpoint,
 * change its mute state from outside, inject failures and log mute calls. The fixture keeps COM
 * initialized and starts each test with unmuted speakers. Interfaces are released by hand before
 * the fixture's COM member goes away.
 */
#include <gtest/gtest.h>

#include "emu/audio.h"
#include "emu/machine.h"
#include "windows.h"
#include "win_audio.h"

namespace {

// Ties one COM initialization to an object's lifetime. As a fixture member it is built before
// SetUp and destroyed after TearDown, so COM is up for the whole test body.
struct ComThread {
  ComThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~ComThread() { CoUninitialize(); }
};

class AudioEndpointTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::audio::SetRenderEndpoint({u"{0.0.0.00000000}.{speakers}", false});
  }

  static IMMDeviceEnumerator* Enumerator() {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL, IID_IMMDeviceEnumerator, &object), S_OK);
    return static_cast<IMMDeviceEnumerator*>(object);
  }
  // The default output endpoint's volume, or null.
  static IAudioEndpointVolume* Volume() {
    // Each interface is released once the next one has been fetched from it. The volume that is
    // returned carries its own reference, which the caller must release.
    IMMDeviceEnumerator* enumerator = Enumerator();
    if (enumerator == nullptr) return nullptr;
    IMMDevice* device = nullptr;
    const HRESULT found = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    enumerator->Release();
    if (found != S_OK) return nullptr;
    void* volume = nullptr;
    EXPECT_EQ(device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume), S_OK);
    device->Release();
    return static_cast<IAudioEndpointVolume*>(volume);
  }

  ComThread m_com;
};

TEST_F(AudioEndpointTest, MuteThroughTheDefaultOutputEndpointReachesTheMachine) {
  IAudioEndpointVolume* volume = Volume();
  ASSERT_NE(volume, nullptr);
  BOOL muted = TRUE;
  EXPECT_EQ(volume->GetMute(&muted), S_OK);
  EXPECT_EQ(muted, FALSE);
  EXPECT_EQ(volume->SetMute(TRUE, nullptr), S_OK);
  // Setting the state that is already there succeeds with S_FALSE, so a caller has to test for
  // failure and not for S_OK alone.
  EXPECT_EQ(volume->SetMute(TRUE, nullptr), S_FALSE);
  EXPECT_TRUE(emu::audio::RenderEndpoint()->muted);
  // A change made outside shows to an interface already held.
  emu::audio::SetRenderMuted(false);
  EXPECT_EQ(volume->GetMute(&muted), S_OK);
  EXPECT_EQ(muted, FALSE);
  EXPECT_EQ(volume->GetMute(nullptr), E_POINTER);
  volume->Release();
  // Both SetMute calls are logged, including the one that changed nothing, while the outside
  // change through SetRenderMuted is not.
  EXPECT_EQ(emu::audio::SetMuteLog(), (std::vector<BOOL>{TRUE, TRUE}));
}

TEST_F(AudioEndpointTest, WithoutAnOutputEndpointOrForCaptureNothingIsFound) {
  IMMDeviceEnumerator* enumerator = Enumerator();
  ASSERT_NE(enumerator, nullptr);
  // The pointer starts as a non-null dummy, its own address, so that finding null afterwards
  // proves the failing call cleared it.
  IMMDevice* device = reinterpret_cast<IMMDevice*>(&device);
  EXPECT_EQ(enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, &device), E_NOTFOUND);
  EXPECT_EQ(device, nullptr);
  emu::audio::RemoveRenderEndpoint();
  EXPECT_EQ(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device), E_NOTFOUND);
  // A null out pointer is reported as E_POINTER even though there is no endpoint to find either.
  EXPECT_EQ(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, nullptr), E_POINTER);
  enumerator->Release();
}

TEST_F(AudioEndpointTest, AnEndpointThatWentAwayIsInvalidated) {
  IMMDeviceEnumerator* enumerator = Enumerator();
  IMMDevice* device = nullptr;
  ASSERT_EQ(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device), S_OK);
  enumerator->Release();
  void* volume = nullptr;
  ASSERT_EQ(device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume), S_OK);
  auto* endpointVolume = static_cast<IAudioEndpointVolume*>(volume);
  // The new endpoint has another id, so the device and volume already held belong to one that is
  // gone. It starts muted so that a SetMute(FALSE) wrongly passed on to it would show.
  emu::audio::SetRenderEndpoint({u"{0.0.0.00000000}.{headphones}", true});
  BOOL muted = FALSE;
  EXPECT_EQ(endpointVolume->GetMute(&muted), AUDCLNT_E_DEVICE_INVALIDATED);
  EXPECT_EQ(endpointVolume->SetMute(FALSE, nullptr), AUDCLNT_E_DEVICE_INVALIDATED);
  EXPECT_TRUE(emu::audio::RenderEndpoint()->muted);
  // The release below goes through endpointVolume, so it does not depend on what this failing call
  // writes to volume.
  EXPECT_EQ(device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume), AUDCLNT_E_DEVICE_INVALIDATED);
  endpointVolume->Release();
  device->Release();
}

TEST_F(AudioEndpointTest, APrimedFailureHitsTheNextCallOfItsKindOnly) {
  // Each round primes one kind of call and then walks the whole chain, so every other step must
  // still return S_OK.
  for (emu::audio::Call call : {emu::audio::Call::GetDefaultAudioEndpoint, emu::audio::Call::Activate,
                                emu::audio::Call::GetMute, emu::audio::Call::SetMute}) {
    SCOPED_TRACE(static_cast<int>(call));
    emu::audio::FailNextCall(call, E_FAIL);
    IMMDeviceEnumerator* enumerator = Enumerator();
    IMMDevice* device = nullptr;
    HRESULT hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    enumerator->Release();
    EXPECT_EQ(hr, call == emu::audio::Call::GetDefaultAudioEndpoint ? E_FAIL : S_OK);
    // When the first step is the primed one there is no device, so nothing is left to check or
    // release.
    if (hr != S_OK) continue;
    void* volume = nullptr;
    hr = device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume);
    EXPECT_EQ(hr, call == emu::audio::Call::Activate ? E_FAIL : S_OK);
    if (hr == S_OK) {
      auto* endpointVolume = static_cast<IAudioEndpointVolume*>(volume);
      BOOL muted = FALSE;
      EXPECT_EQ(endpointVolume->GetMute(&muted), call == emu::audio::Call::GetMute ? E_FAIL : S_OK);
      EXPECT_EQ(endpointVolume->SetMute(TRUE, nullptr), call == emu::audio::Call::SetMute ? E_FAIL : S_OK);
      // SetMute(TRUE) mutes the endpoint in every round but its own, where the injected failure
      // must leave it unmuted.
      EXPECT_EQ(emu::audio::RenderEndpoint()->muted, call != emu::audio::Call::SetMute);
      endpointVolume->Release();
      // The mute state outlasts the round. Without this reset the next SetMute(TRUE) would return
      // S_FALSE, not S_OK.
      emu::audio::SetRenderMuted(false);
    }
    // The next call of the same kind goes through.
    EXPECT_EQ(device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr, &volume), S_OK);
    static_cast<IAudioEndpointVolume*>(volume)->Release();
    // The device activates the volume interface but refuses its own interface id here, so no new
    // reference has to be released.
    EXPECT_EQ(device->Activate(IID_IMMDevice, CLSCTX_ALL, nullptr, &volume), E_NOINTERFACE);
    device->Release();
  }
}

TEST_F(AudioEndpointTest, TheEnumeratorNeedsCom) {
  // Undoes the initialization made by the fixture's m_com, so the creation below runs on a thread
  // without COM.
  CoUninitialize();
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL, IID_IMMDeviceEnumerator, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  // Puts back the initialization that m_com's destructor will undo, which keeps the calls in
  // balance.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

}  // namespace
