/*
 * Sets or removes the emulator's render endpoint and, when there is one, registers a state key
 * that reads and writes its mute state.
 */
#include "audio_endpoint.h"

#include "emu/audio.h"
#include "state_keys.h"

namespace notebook {

void InstallAudioEndpoint(const AudioEndpointConfig& config) {
  if (!config.present) {
    emu::audio::RemoveRenderEndpoint();
    return;
  }
  emu::audio::SetRenderEndpoint({config.id, config.muted});
  RegisterStateKey(StateKey{"audio.muted", "the speakers are muted (yes, no)",
                            [] {
                              // Read from the emulator at each call, so a mute changed elsewhere
                              // shows; without an endpoint the answer is no.
                              const auto endpoint = emu::audio::RenderEndpoint();
                              return std::string(endpoint && endpoint->muted ? "yes" : "no");
                            },
                            [](const std::string& value, std::string& error) {
                              // The match is exact: "Yes" or an empty value is refused and the
                              // mute state stays.
                              if (value != "yes" && value != "no") {
                                error = "expected yes or no, not '" + value + "'";
                                return false;
                              }
                              emu::audio::SetRenderMuted(value == "yes");
                              return true;
                            }});
}

}  // namespace notebook
