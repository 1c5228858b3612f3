/*
 * Parses the Smart Connect words, sends one request through the function the caller supplies and
 * prints the reply word as lines of text. Get, on and off share a single request code and differ
 * in the four-byte input word.
 */
#include "smart_connect_command.h"

#include <cstdio>
#include <cstring>

#include "command_line.h"

namespace zoltctl {
namespace {

constexpr ULONG kIsscSwitch = 0x6010;
constexpr DWORD kGet = 1;
constexpr DWORD kSet = 2;
constexpr DWORD kRequestOn = 0x100;

constexpr DWORD kCapable = 1u << 0;
constexpr DWORD kOn = 1u << 1;
constexpr DWORD kPeriodicWake = 1u << 2;
constexpr DWORD kFlashStandbySupported = 1u << 8;

const char* YesNo(DWORD word, DWORD bit) { return (word & bit) != 0 ? "yes" : "no"; }

}  // namespace

SmartConnectCommand ParseSmartConnectCommand(const std::vector<std::string>& args) {
  using Operation = SmartConnectCommand::Operation;
  if (args.empty() || (args.size() == 1 && args[0] == "get")) return {Operation::Get};
  if (args.size() == 1 && args[0] == "on") return {Operation::On};
  if (args.size() == 1 && args[0] == "off") return {Operation::Off};
  throw UsageError("usage: zoltctl smartconnect [get | on | off]");
}

// Columns are aligned by the spaces inside the literals, so a new line must pad its label to the
// same width. For a get, word 0x00000003 reads usable yes, on yes, periodic wake no.
std::string DescribeSmartConnect(DWORD word, bool set) {
  std::string text = std::string("smart connect usable:    ") + YesNo(word, kCapable) + "\n";
  text += std::string("smart connect on:        ") + YesNo(word, kOn) + "\n";
  text += std::string("periodic wake on:        ") + YesNo(word, kPeriodicWake) + "\n";
  // A get leaves this line out altogether, so a clear bit there is not reported as "not
  // supported".
  if (set) {
    text += std::string("fast flash standby:      ") +
            ((word & kFlashStandbySupported) != 0 ? "supported" : "not supported") + "\n";
  }
  char hex[48];
  std::snprintf(hex, sizeof(hex), "word:                    0x%08X\n", static_cast<unsigned>(word));
  return text + hex;
}

int RunSmartConnectCommand(const SmartConnectCommand& command, const SendRequest& send, std::ostream& out) {
  using Operation = SmartConnectCommand::Operation;
  // The low bits hold the operation and 0x100 asks for on: get sends 0x001, on sends 0x102 and off
  // sends 0x002, a set without the on bit.
  DWORD word = kGet;
  if (command.operation == Operation::On) word = kSet | kRequestOn;
  if (command.operation == Operation::Off) word = kSet;
  std::vector<BYTE> input(4);
  std::memcpy(input.data(), &word, 4);
  const RequestReply reply = send(kIsscSwitch, input, 4);
  // A reply counts as an answer when the status is not negative and both the reported count and
  // the actual buffer reach four bytes. The buffer test keeps the copy below within bounds.
  if (reply.status < 0 || reply.bytes < 4 || reply.output.size() < 4) {
    out << "smart connect refused: " << FormatIoResult(reply.status, reply.bytes, reply.output) << "\n";
    return 1;
  }
  DWORD state = 0;
  std::memcpy(&state, reply.output.data(), 4);
  // On and off both count as a set, so both print the flash standby line.
  out << DescribeSmartConnect(state, command.operation != Operation::Get);
  return 0;
}

}  // namespace zoltctl
