// The audio area's plug-in point and test face: the machine's default output
// endpoint (what the device enumerator hands out for eRender), its mute
// state, failures to prime, and the mute changes callers made.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "win_audio.h"

namespace emu::audio {

struct Endpoint {
  std::u16string id;  // the endpoint's device id, e.g. "{0.0.0.00000000}.{...}"
  bool muted = false;
};

// Replaces the default output endpoint; interfaces taken from an endpoint of
// another id answer AUDCLNT_E_DEVICE_INVALIDATED from then on. A reset leaves
// the machine without one.
void SetRenderEndpoint(Endpoint endpoint);
void RemoveRenderEndpoint();
std::optional<Endpoint> RenderEndpoint();
// As the user's volume control would: no caller's SetMute is logged.
void SetRenderMuted(bool muted);

enum class Call { GetDefaultAudioEndpoint, Activate, GetMute, SetMute };
// The next call of that kind fails with hr and changes nothing.
void FailNextCall(Call call, HRESULT hr);

// The value of every SetMute that reached the endpoint, in order, including
// those that failed or changed nothing.
std::vector<BOOL> SetMuteLog();
void ClearSetMuteLog();

}  // namespace emu::audio
