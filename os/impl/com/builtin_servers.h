// How the platform registers its own COM classes, which a machine reset keeps.
#pragma once
#include "emu/com.h"

namespace emu::com {

void RegisterBuiltInServer(REFCLSID clsid, DWORD serverKinds, CreateObject create);

}  // namespace emu::com
