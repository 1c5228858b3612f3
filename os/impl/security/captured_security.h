// What CaptureSecurity keeps: the descriptor's owner and DACL, copied out of
// the caller's memory.
#pragma once
#include <optional>
#include <vector>

#include "security/object_security.h"
#include "security/sid_value.h"

namespace emu::security {

class ObjectSecurity {
 public:
  struct Ace {
    BYTE type = 0;
    BYTE flags = 0;
    ACCESS_MASK mask = 0;
    // Empty for ACE types other than allow and deny, which no access check uses.
    std::optional<SidValue> sid;
  };

  std::optional<SidValue> owner;
  bool daclPresent = false;
  // The descriptor gave no DACL (or there was none): the creator's default
  // DACL was put in its place.
  bool defaultDacl = false;
  bool nullDacl = false;
  std::vector<Ace> aces;
};

}  // namespace emu::security
