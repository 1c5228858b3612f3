#include "named_profiles.h"

#include <stdexcept>

namespace notebook {

const std::vector<NamedProfile>& NamedProfiles() {
  static const std::vector<NamedProfile> profiles = {
      {"default", "a 64-bit Windows 8 notebook in English with the product installed", &DefaultProfile},
  };
  return profiles;
}

Profile ProfileNamed(const std::string& name) {
  for (const NamedProfile& profile : NamedProfiles()) {
    if (name == profile.name) {
      Profile made = profile.make();
      made.name = profile.name;
      return made;
    }
  }
  throw std::invalid_argument("no notebook profile named " + name);
}

}  // namespace notebook
