// Runs zoltctl's Extreme Battery Life commands against the driver in the host.
#pragma once
#include <ostream>

#include "ebl_command_line.h"
#include "emu/umdf_host.h"

namespace zoltctl {

// The exit status: 0; 1 when a request failed or the item cannot be
// enabled here; 2 when no item has that name.
int RunEblCommand(const EblCommand& command, emu::umdf::Client& client, std::ostream& out);

}  // namespace zoltctl
