// The notebook's speakers: the default audio output endpoint that Core Audio
// hands out, and its mute state as the state key "audio.muted".
#pragma once
#include <string>

namespace notebook {

struct AudioEndpointConfig {
  bool present = true;
  std::u16string id = u"{0.0.0.00000000}.{6E3B1D2A-4F5C-4A8B-9C7D-2E1F0A3B4C5D}";
  bool muted = false;
};

// No endpoint, and no key, when the notebook has no speakers.
void InstallAudioEndpoint(const AudioEndpointConfig& config);

}  // namespace notebook
