// Runs zoltctl's controller commands against the driver in the host.
#pragma once
#include <ostream>

#include "controller_command_line.h"
#include "emu/umdf_host.h"

namespace zoltctl {

// The exit status: 0, or 1 when the request or the peer's step failed.
int RunControllerCommand(const ControllerCommand& command, emu::umdf::Client& client, std::ostream& out);

}  // namespace zoltctl
