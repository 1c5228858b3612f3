// The specific rights of each kernel object type, and how generic rights map
// onto them.
#pragma once
#include "core/handle_table.h"
#include "security/object_security.h"

namespace emu::kernel {

const security::RightsMapping& RightsOf(core::ObjectKind kind);
// The desired access with its generic rights replaced by the type's specific ones.
ACCESS_MASK MapGenericRights(ACCESS_MASK desired, const security::RightsMapping& mapping);

}  // namespace emu::kernel
