#include "security/descriptor_layout.h"

#include <cstring>

namespace emu::security {

std::optional<DescriptorParts> ReadDescriptor(const void* descriptor) {
  if (!descriptor) return std::nullopt;
  const auto* bytes = static_cast<const BYTE*>(descriptor);
  if (bytes[0] != SECURITY_DESCRIPTOR_REVISION) return std::nullopt;
  SECURITY_DESCRIPTOR_CONTROL control;
  std::memcpy(&control, bytes + 2, sizeof control);
  if (control & SE_SELF_RELATIVE) {
    SECURITY_DESCRIPTOR_RELATIVE relative;
    std::memcpy(&relative, bytes, sizeof relative);
    auto at = [&](DWORD offset) -> const void* { return offset ? bytes + offset : nullptr; };
    return DescriptorParts{control, at(relative.Owner), at(relative.Group), at(relative.Sacl), at(relative.Dacl)};
  }
  SECURITY_DESCRIPTOR absolute;
  std::memcpy(&absolute, bytes, sizeof absolute);
  return DescriptorParts{control, absolute.Owner, absolute.Group, absolute.Sacl, absolute.Dacl};
}

}  // namespace emu::security
