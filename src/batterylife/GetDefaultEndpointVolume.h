// The volume control of the default audio output device.
#pragma once
#include "win_audio.h"

// With one reference for the caller to release, or null when there is no
// output device or Core Audio refuses. COM must be initialized on the thread.
IAudioEndpointVolume* GetDefaultEndpointVolume();
