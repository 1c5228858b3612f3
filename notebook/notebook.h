// The simulated notebook as a whole: install a profile on the emulated
// machine, and save or load its hardware state with the machine.
#pragma once
#include <optional>

#include "background_library.h"
#include "language_library.h"
#include "profile.h"

namespace notebook {

// Sets up the machine the profile describes: system facts, the product's
// machine keys and the maker's libraries with their files.
void Install(const Profile& profile);

// The profile installed (or loaded) last; none since the last reset.
std::optional<Profile> InstalledProfile();

}  // namespace notebook
