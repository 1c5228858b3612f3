// zoltctl's battery commands: the driver's battery requests, sent as a client
// sends them, and their answers told as a person reads a battery report.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "win_types.h"

namespace zoltctl {

struct BatteryCommand {
  enum class Kind { Status, Flags, Text, Health };
  enum class HealthOperation { Get, On, Off };
  Kind kind = Kind::Status;
  // Status: 0 both batteries combined, 1 or 2 one battery; Flags: the selector 0 to 2.
  int index = 0;
  HealthOperation health = HealthOperation::Get;
};

// The words after "battery"; throws UsageError.
BatteryCommand ParseBatteryCommand(const std::vector<std::string>& args);

struct RequestReply {
  HRESULT status = 0;
  size_t bytes = 0;
  std::vector<BYTE> output;
};
using SendRequest = std::function<RequestReply(ULONG code, const std::vector<BYTE>& input, size_t outputSize)>;

// Sends the command's requests and prints their answers; the exit status
// (1 when the driver refused a request).
int RunBatteryCommand(const BatteryCommand& command, const SendRequest& send, std::ostream& out);

// The battery text as the driver's client shows it: the size query, then the
// text in a buffer of that size; line breaks as this system writes them.
std::string FetchBatteryText(const SendRequest& send, HRESULT& status);

// The 309-byte status record as lines of "name: value"; the combined record
// (index 0) tells no design capacity, which it takes from one battery only.
std::string DescribeBatteryStatus(const std::vector<BYTE>& record, bool combined);

}  // namespace zoltctl
