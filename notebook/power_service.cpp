/*
 * Publishes one capability value in the registry; a failed write throws, so the install cannot
 * pass over it silently.
 */
#include "power_service.h"

#include <stdexcept>

#include "emu/registry.h"

namespace notebook {

void InstallPowerService(const PowerServiceConfig& config) {
  if (!config.installed) return;
  if (!emu::registry::SetDword(kPowerServiceCapabilityKey, u"Type2", config.capability)) {
    throw std::runtime_error("notebook: cannot write the power service's capability");
  }
}

}  // namespace notebook
