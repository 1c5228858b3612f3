/*
 * Turns the words after a command's name into a ControllerCommand, and reply words into the
 * sentences that are printed. Each parser accepts a fixed set of word patterns and throws
 * UsageError otherwise, so nothing is sent for a malformed command. The describe functions test a
 * reply's presence bit or byte count before its other bits.
 */
#include "controller_command_line.h"

#include <cstdio>

#include "command_line.h"

namespace zoltctl {
namespace {

using Words = std::vector<std::string>;
using Kind = ControllerCommand::Kind;

// The comparison is exact, so "ON" is refused. The name in what goes first in the message, which
// tells the user which of two operands was wrong.
DWORD ParseOnOff(const std::string& text, const std::string& what) {
  if (text == "on" || text == "1") return 1;
  if (text == "off" || text == "0") return 0;
  throw UsageError(what + " takes on or off, not " + text);
}

// The text is 18 characters long plus the terminator, so it fits the 24 bytes.
std::string WordText(DWORD word) {
  char text[24];
  std::snprintf(text, sizeof(text), " (word 0x%08X)", static_cast<unsigned>(word));
  return text;
}

const char* OnOff(DWORD word, DWORD bit) { return (word & bit) != 0 ? "on" : "off"; }

}  // namespace

ControllerCommand ParseSwitches(const Words& args) {
  if (args.empty() || (args.size() == 1 && args[0] == "get")) return {Kind::SwitchesGet};
  if (args.size() == 3 && args[0] == "set") {
    // Braced initializers run left to right, so when both operands are bad the message names
    // FIRST.
    return {Kind::SwitchesSet, ParseOnOff(args[1], "switches set FIRST"), ParseOnOff(args[2], "switches set SECOND")};
  }
  throw UsageError("usage: zoltctl switches [get | set FIRST SECOND]   (FIRST, SECOND: on or off)");
}

ControllerCommand ParseAirplane(const Words& args) {
  if (args.empty() || (args.size() == 1 && args[0] == "get")) return {Kind::AirplaneGet};
  // Unlike the switches, this mode takes no 1 or 0 in place of on and off.
  if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
    return {Kind::AirplaneSet, args[0] == "on" ? 1u : 0u};
  }
  throw UsageError("usage: zoltctl airplane [get | on | off]");
}

ControllerCommand ParsePoll(const Words& args) {
  if (!args.empty()) throw UsageError("poll takes no arguments");
  return {Kind::Poll};
}

ControllerCommand ParsePeer(const Words& args) {
  if (args.size() == 2 && args[0] == "notify") {
    // The match yields one of these five words, the same ones RunPeerStep compares against; a step
    // added here needs a branch there too.
    for (const char* step : {"create", "signal", "close", "hold", "release"}) {
      if (args[1] == step) return {Kind::PeerNotify, 0, 0, args[1]};
    }
  }
  throw UsageError("usage: zoltctl peer notify create|signal|close|hold|release");
}

ControllerCommand ParseController(const Words& args) {
  if (args.size() == 1 && args[0] == "show") return {Kind::ControllerShow};
  throw UsageError("usage: zoltctl controller show");
}

// Bit 0 decides whether bits 8 and 9 are told at all. For example, 0x00000101 gives "switches:
// present, first on, second off (word 0x00000101)".
std::string DescribeSwitches(DWORD word) {
  if ((word & 1) == 0) return "switches: not present" + WordText(word);
  return std::string("switches: present, first ") + OnOff(word, 1u << 8) + ", second " + OnOff(word, 1u << 9) +
         WordText(word);
}

std::string DescribeAirplane(DWORD word) {
  if ((word & 1) == 0) return "airplane: cannot be switched" + WordText(word);
  return std::string("airplane: can be switched, ") + OnOff(word, 1u << 1) + WordText(word);
}

// With no bytes in the reply there is no word to read, so word is left out of the text.
std::string DescribePoll(size_t bytes, DWORD word) {
  if (bytes == 0) return "poll: the peer's notification objects do not exist (0 bytes)";
  std::string text = "poll: the peer's notification objects exist, ";
  text += (word & 2) != 0 ? "notification signalled (this poll reset it)" : "no notification";
  return text + WordText(word);
}

}  // namespace zoltctl
