// Security kept with a kernel object: what the creator's security attributes
// said, and the check an open makes against it. Shared by every area that
// creates named or securable objects.
#pragma once
#include <memory>
#include <vector>

#include "win_types.h"

namespace emu::security {

// Maps the generic rights of an object type to its specific rights.
struct RightsMapping {
  ACCESS_MASK read, write, execute, all;
};

// A self-contained copy of a security descriptor (owner, DACL with its ACEs).
// The layout is the security area's.
class ObjectSecurity;
using ObjectSecurityPtr = std::shared_ptr<const ObjectSecurity>;

// The security a new object gets from its creator's security attributes,
// taken with the creator's token: what the descriptor says, with the token's
// default DACL (the user, SYSTEM and Administrators with full access) where
// the attributes, the descriptor or its DACL are missing, and the user as the
// owner where there is no descriptor. Never null.
ObjectSecurityPtr CaptureSecurity(const SECURITY_ATTRIBUTES* attributes);
bool InheritHandle(const SECURITY_ATTRIBUTES* attributes);
// ERROR_SUCCESS, or ERROR_INVALID_SECURITY_DESCR for a descriptor a create
// must refuse. Capturing such a descriptor gives security that grants nothing.
DWORD CheckSecurityAttributes(const SECURITY_ATTRIBUTES* attributes);
// The same copy from a descriptor alone, absolute or self-relative (null: default security).
ObjectSecurityPtr CaptureDescriptor(const void* descriptor);

// TRUE when the process's user may open the object with the desired access
// (generic rights mapped first); else the open fails with ERROR_ACCESS_DENIED.
// Asking for no access at all, or an object without security, is refused.
bool AccessAllowed(const ObjectSecurityPtr& security, ACCESS_MASK desired, const RightsMapping& mapping);

}  // namespace emu::security
