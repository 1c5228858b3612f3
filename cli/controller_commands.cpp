/*
 * Carries out a parsed ControllerCommand and prints its outcome. Switches, airplane and poll pack
 * a request, pass it through Send to the client and print the reply word in the wording of the
 * Describe functions. The peer steps and the controller description bypass the client: the first
 * call the notebook's functions, the second calls an export of the loaded driver module.
 */
#include "controller_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "notebook/notify_peer.h"
#include "windows.h"

namespace zoltctl {
namespace {

using Kind = ControllerCommand::Kind;

constexpr ULONG kDeviceSwitches = 0x600C;
constexpr ULONG kAirplaneMode = 0x6014;
constexpr ULONG kPollNotification = 0x6044;
constexpr DWORD kGet = 1;
constexpr DWORD kSet = 2;

// What Send hands back: word has meaning when ok is true, while bytes is filled in after a failure
// as well.
struct Reply {
  bool ok = false;
  size_t bytes = 0;
  DWORD word = 0;
};

// Asks for four bytes of output. A negative status is printed here with its raw result, so callers
// return 1 without a message of their own.
Reply Send(emu::umdf::Client& client, ULONG code, const std::vector<BYTE>& input, std::ostream& out) {
  const auto result = client.DeviceIoControl(code, input, 4);
  Reply reply;
  reply.bytes = result.information;
  if (result.status < 0) {
    out << FormatIoResult(result.status, result.information, result.output) << "\n";
    return reply;
  }
  reply.ok = true;
  // A shorter output leaves word at 0. Poll needs this case to count as success, because
  // DescribePoll tells an empty reply apart by its byte count.
  if (result.output.size() >= 4) std::memcpy(&reply.word, result.output.data(), 4);
  return reply;
}

// Puts the operation in the low bits and the switches in bits 8 and 9. Setting first on and second
// off gives 2 | 0x100 = 0x102. Both values must be 0 or 1, as the parsers make them, or they would
// spill into neighbouring bits.
std::vector<BYTE> SwitchInput(DWORD operation, DWORD first, DWORD second) {
  const DWORD word = operation | (first << 8) | (second << 9);
  std::vector<BYTE> input(4);
  std::memcpy(input.data(), &word, 4);
  return input;
}

// At most one comparison matches. An unknown step leaves done false and ends as a failure with an
// empty error text.
int RunPeerStep(const std::string& step, std::ostream& out) {
  std::string error;
  bool done = false;
  if (step == "create") done = notebook::NotifyPeerCreate(error);
  if (step == "signal") done = notebook::NotifyPeerSignal(error);
  if (step == "close") done = notebook::NotifyPeerClose(error);
  if (step == "hold") done = notebook::NotifyPeerHold(error);
  if (step == "release") done = notebook::NotifyPeerRelease(error);
  if (!done) {
    out << "peer notify " << step << ": " << error << "\n";
    return 1;
  }
  out << "peer notify: " << notebook::NotifyPeerState() << "\n";
  return 0;
}

int ShowController(std::ostream& out) {
  HMODULE module = GetModuleHandleW(emu::umdf::kDefaultDriverPath);
  using Describe = size_t (*)(char*, size_t);
  const auto describe = ProcAs<Describe>(GetProcAddress(module, "ZoltDescribeController"));
  if (describe == nullptr) {
    out << "controller show: the driver module offers no description\n";
    return 1;
  }
  // The first call, without a buffer, returns the text's length; the extra byte holds the
  // terminator that printing as a C string relies on.
  std::vector<char> text(describe(nullptr, 0) + 1);
  describe(text.data(), text.size());
  out << text.data();
  return 0;
}

}  // namespace

int RunControllerCommand(const ControllerCommand& command, emu::umdf::Client& client, std::ostream& out) {
  switch (command.kind) {
    case Kind::SwitchesGet:
    case Kind::SwitchesSet: {
      const bool set = command.kind == Kind::SwitchesSet;
      const Reply reply = Send(client, kDeviceSwitches, SwitchInput(set ? kSet : kGet, command.first, command.second), out);
      if (!reply.ok) return 1;
      out << DescribeSwitches(reply.word) << "\n";
      return 0;
    }
    case Kind::AirplaneGet:
    case Kind::AirplaneSet: {
      const bool set = command.kind == Kind::AirplaneSet;
      // Airplane mode shares the switches' layout with the second bit left clear: on sends 0x102,
      // off sends 0x002.
      const Reply reply = Send(client, kAirplaneMode, SwitchInput(set ? kSet : kGet, command.first, 0), out);
      if (!reply.ok) return 1;
      out << DescribeAirplane(reply.word) << "\n";
      return 0;
    }
    case Kind::Poll: {
      const Reply reply = Send(client, kPollNotification, {}, out);
      if (!reply.ok) return 1;
      out << DescribePoll(reply.bytes, reply.word) << "\n";
      return 0;
    }
    case Kind::PeerNotify:
      return RunPeerStep(command.peerStep, out);
    case Kind::ControllerShow:
      return ShowController(out);
  }
  return 1;
}

}  // namespace zoltctl
