/*
 * Parses the words after "ebl" into an EblCommand and words the status reply. Item names are
 * checked for their form here; whether the machine has such an item is found out when the command
 * runs.
 */
#include "ebl_command_line.h"

#include <cstdio>

#include "command_line.h"

namespace zoltctl {
namespace {

constexpr DWORD kAvailable = 1u << 0;
constexpr DWORD kOn = 1u << 1;

// Accepts 1 to 64 ASCII letters and digits. Each accepted character therefore becomes one UTF-16
// unit when EnableItem converts the name.
bool IsValueName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

EblCommand ParseEblCommand(const std::vector<std::string>& args) {
  using Kind = EblCommand::Kind;
  if (args.empty() || (args.size() == 1 && args[0] == "status")) return {Kind::Status};
  if (args.size() == 1 && args[0] == "on") return {Kind::On};
  if (args.size() == 1 && args[0] == "off") return {Kind::Off};
  if (args.size() == 1 && args[0] == "items") return {Kind::Items};
  if (args.size() == 3 && args[0] == "enable") {
    if (!IsValueName(args[1])) throw UsageError("ebl enable: ITEM is an item's value name, not " + args[1]);
    // Compared as text, so "01" and "on" are refused.
    if (args[2] != "0" && args[2] != "1") throw UsageError("ebl enable: the value is 0 or 1, not " + args[2]);
    return {Kind::Enable, args[1], args[2] == "1" ? 1u : 0u};
  }
  throw UsageError("usage: zoltctl ebl [status | on | off | items | enable ITEM 0|1]");
}

std::string DescribeEblStatus(DWORD word) {
  char tail[24];
  std::snprintf(tail, sizeof(tail), " (word 0x%08X)", static_cast<unsigned>(word));
  if ((word & kAvailable) == 0) return std::string("ebl: not available") + tail;
  std::string text = (word & kOn) != 0 ? "ebl: available, on" : "ebl: available, off";
  // Bits 8 to 15 hold the minutes, 0 to 255, with 0 read as no estimate. For example, 0x00005A03
  // has both low bits set and 0x5A = 90, giving "ebl: available, on, adds about 90 minutes (word
  // 0x00005A03)".
  const unsigned minutes = (word >> 8) & 0xFF;
  if (minutes != 0) {
    text += ", adds about " + std::to_string(minutes) + " minutes";
  } else {
    text += ", no estimate";
  }
  return text + tail;
}

}  // namespace zoltctl
