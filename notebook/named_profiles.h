// The notebooks zoltctl and the tests can start from, by name. Each feature
// that needs a machine the default notebook is not adds its profile here.
#pragma once
#include <string>
#include <vector>

#include "profile.h"

namespace notebook {

struct NamedProfile {
  const char* name;
  const char* description;
  Profile (*make)();
};

// "default" first, then the others in the order zoltctl lists them.
const std::vector<NamedProfile>& NamedProfiles();

// The profile of that name; std::invalid_argument for an unknown name.
Profile ProfileNamed(const std::string& name);

}  // namespace notebook
