// Reading a security descriptor in either form: absolute (pointers) or
// self-relative (offsets into the same block).
#pragma once
#include <optional>

#include "win_security.h"

namespace emu::security {

struct DescriptorParts {
  SECURITY_DESCRIPTOR_CONTROL control;
  const void* owner;
  const void* group;
  const void* sacl;
  const void* dacl;
};

// Empty for a null descriptor or an unknown revision.
std::optional<DescriptorParts> ReadDescriptor(const void* descriptor);

}  // namespace emu::security
