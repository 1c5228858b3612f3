// zoltctl's Smart Connect command: the driver's Smart Connect request, sent
// as a client sends it, and its reply word told in words.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "battery_commands.h"
#include "win_types.h"

namespace zoltctl {

struct SmartConnectCommand {
  enum class Operation { Get, On, Off };
  Operation operation = Operation::Get;
};

// The words after "smartconnect"; throws UsageError.
SmartConnectCommand ParseSmartConnectCommand(const std::vector<std::string>& args);

// The reply word as lines; set: the reply of a set, which alone tells of fast flash standby.
std::string DescribeSmartConnect(DWORD word, bool set);

// Sends the request and prints its answer; the exit status (1 when the driver refused it).
int RunSmartConnectCommand(const SmartConnectCommand& command, const SendRequest& send, std::ostream& out);

}  // namespace zoltctl
