#include "batterylife/CMuteAudio.h"

#include "atl_comcli.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/GetDefaultEndpointVolume.h"
#include "batterylife/ReadEblOriginalDword.h"
#include "control/CKZTInfo.h"
#include "control/RegistrySettings.h"

namespace {

// The default output device's mute state; FALSE when there is no device or
// the state cannot be read.
BOOL ReadMute(CComPtr<IAudioEndpointVolume>& volume, BOOL* muted) {
  volume.Attach(GetDefaultEndpointVolume());
  if (volume == nullptr) return FALSE;
  *muted = FALSE;
  return SUCCEEDED(volume->GetMute(muted));
}

}  // namespace

BOOL CMuteAudio::IsCapable() {
  if (IsNLS()) return TRUE;
  CComPtr<IAudioEndpointVolume> volume;
  volume.Attach(GetDefaultEndpointVolume());
  return volume != nullptr;
}

BOOL CMuteAudio::IsEstimable() {
  return (CKZTInfo::GetInstance().GetCapabilities() & KZT_CAPS_AUDIO) != 0 ? TRUE : FALSE;
}

DWORD CMuteAudio::GetSavedPower() {
  if (!IsEstimable()) return 0;
  BOOL muted = FALSE;
  {
    CComPtr<IAudioEndpointVolume> volume;
    if (!ReadMute(volume, &muted)) return 0;
  }
  return muted ? 0 : CKZTInfo::GetInstance().GetAudioPower();
}

BOOL CMuteAudio::SaveOriginal() {
  BOOL muted = FALSE;
  {
    CComPtr<IAudioEndpointVolume> volume;
    if (!ReadMute(volume, &muted)) return FALSE;
  }
  return WriteUserDword(kEblOriginalKey, GetValueName(), static_cast<DWORD>(muted));
}

BOOL CMuteAudio::Apply() {
  if (!IsEnabled()) return TRUE;
  CComPtr<IAudioEndpointVolume> volume;
  BOOL muted = FALSE;
  if (!ReadMute(volume, &muted)) return FALSE;
  if (muted) return TRUE;
  return SUCCEEDED(volume->SetMute(TRUE, nullptr));
}

BOOL CMuteAudio::Restore() {
  DWORD saved = 0;
  if (!ReadEblOriginalDword(GetValueName(), &saved)) return FALSE;
  CComPtr<IAudioEndpointVolume> volume;
  BOOL muted = FALSE;
  if (!ReadMute(volume, &muted)) return FALSE;
  if (static_cast<DWORD>(muted) == saved) return TRUE;
  return SUCCEEDED(volume->SetMute(static_cast<BOOL>(saved), nullptr));
}
