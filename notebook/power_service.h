// The maker's power service KORRZTSVC as the registry shows it: the
// capability bits it publishes under its parameters.
#pragma once
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kPowerServiceCapabilityKey[] =
    u"HKLM\\SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters\\Capability";

struct PowerServiceConfig {
  bool installed = true;
  // "Type2": bit 7 the optical drive may be switched off, bits 18 and 19 Smart
  // Connect; bit 4 as the service sets it on this model.
  DWORD capability = (1u << 4) | (1u << 7) | (1u << 18) | (1u << 19);
};

// Writes the service's capability value; nothing when it is not installed.
void InstallPowerService(const PowerServiceConfig& config);

}  // namespace notebook
