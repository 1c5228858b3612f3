// The security descriptors of files and folders. The drive folder cannot hold
// them, so they live here, by the entry's full Windows path in upper case; an
// entry without one of its own answers the drive's default descriptor.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "security/sid_value.h"
#include "win_security.h"

namespace emu::security {

struct FileDescriptor {
  // The owner/group defaulted bits and the DACL's present, defaulted,
  // protected and auto-inherited bits.
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  std::optional<SidValue> owner;
  std::optional<SidValue> group;
  // The DACL's bytes as the caller built them; empty with SE_DACL_PRESENT is a null DACL.
  std::vector<BYTE> dacl;
};

// Administrators and SYSTEM full control, Users read and execute; owner Administrators.
const FileDescriptor& DefaultFileDescriptor();

FileDescriptor LoadFileDescriptor(const std::u16string& key);
// Replaces the parts the information bits name with those of a valid
// descriptor (either form); the entry's other parts stay.
void ApplyFileDescriptor(const std::u16string& key, const void* descriptor, SECURITY_INFORMATION parts);
// The named parts of the record as a self-relative descriptor.
std::vector<BYTE> SelfRelative(const FileDescriptor& record, SECURITY_INFORMATION parts);

}  // namespace emu::security
