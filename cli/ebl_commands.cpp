/*
 * Carries out a parsed EblCommand along two paths. Status, on and off go to the driver as device
 * requests through Send; items and enable call functions exported by the driver module in this
 * process. Failures are printed and return 1, except an unknown item, which leaves as a
 * UsageError.
 */
#include "ebl_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "win_string.h"
#include "windows.h"

namespace zoltctl {
namespace {

using Kind = EblCommand::Kind;

constexpr ULONG kEblStatus = 0x6030;
constexpr ULONG kEblSwitch = 0x6034;
constexpr BYTE kSwitchOn = 1;
constexpr BYTE kSwitchOff = 2;

// A null word means the request has no reply, and zero output bytes are asked for. Otherwise four
// are asked for, and a shorter output leaves the caller's value as it was, which is why ShowStatus
// starts from 0.
bool Send(emu::umdf::Client& client, ULONG code, const std::vector<BYTE>& input, DWORD* word, std::ostream& out) {
  const auto result = client.DeviceIoControl(code, input, word != nullptr ? 4 : 0);
  if (result.status < 0) {
    out << FormatIoResult(result.status, result.information, result.output) << "\n";
    return false;
  }
  if (word != nullptr && result.output.size() >= 4) std::memcpy(word, result.output.data(), 4);
  return true;
}

int ShowStatus(emu::umdf::Client& client, std::ostream& out) {
  DWORD word = 0;
  if (!Send(client, kEblStatus, {}, &word, out)) return 1;
  out << DescribeEblStatus(word) << "\n";
  return 0;
}

// Returns null when the module has no export of that name, so each caller tests the result before
// calling it. Function must match the export's real signature, since nothing checks the cast.
template <class Function>
Function ModuleExport(const char* name) {
  return ProcAs<Function>(GetProcAddress(GetModuleHandleW(emu::umdf::kDefaultDriverPath), name));
}

int ShowItems(std::ostream& out) {
  using Describe = size_t (*)(char*, size_t);
  const auto describe = ModuleExport<Describe>("ZoltDescribeBatteryLifeItems");
  if (describe == nullptr) {
    out << "ebl items: the driver module offers no description\n";
    return 1;
  }
  // The call without a buffer returns the length without the terminator. Here a length of 0 is a
  // failure, not an empty list.
  const size_t length = describe(nullptr, 0);
  if (length == 0) {
    out << "ebl items: the battery-life mode could not be made\n";
    return 1;
  }
  std::vector<char> text(length + 1);
  describe(text.data(), text.size());
  out << text.data();
  return 0;
}

int EnableItem(const EblCommand& command, std::ostream& out) {
  using Enable = int (*)(LPCWSTR, DWORD);
  const auto enable = ModuleExport<Enable>("ZoltEnableBatteryLifeItem");
  if (enable == nullptr) {
    out << "ebl enable: the driver module offers no item settings\n";
    return 1;
  }
  const std::u16string name = FromUtf8(command.item);
  // The export's result picks the outcome: 0 is written, 1 is an unknown name, 2 is an item that
  // is not capable, and other values mean the mode could not be made.
  switch (enable(name.c_str(), command.value)) {
    case 0:
      out << "ebl enable: " << command.item << " = " << command.value << "\n";
      return 0;
    case 1:
      // Thrown rather than returned, because a UsageError stands for exit status 2 while the other
      // failures here return 1.
      throw UsageError("ebl enable: no item " + command.item + " on this machine; see zoltctl ebl items");
    case 2:
      out << "ebl enable: " << command.item << " is not capable on this machine; nothing written\n";
      return 1;
    default:
      out << "ebl enable: the battery-life mode could not be made\n";
      return 1;
  }
}

}  // namespace

int RunEblCommand(const EblCommand& command, emu::umdf::Client& client, std::ostream& out) {
  switch (command.kind) {
    case Kind::Status:
      return ShowStatus(client, out);
    case Kind::On:
    case Kind::Off: {
      // The request is four bytes with the switch in the first: on sends 01 00 00 00, off sends 02
      // 00 00 00.
      std::vector<BYTE> input(4, 0);
      input[0] = command.kind == Kind::On ? kSwitchOn : kSwitchOff;
      if (!Send(client, kEblSwitch, input, nullptr, out)) return 1;
      // Asks the driver again, so the line printed is the state it reports and not the one
      // requested. The exit status is 1 if this second request fails, even though the switch was
      // accepted.
      return ShowStatus(client, out);
    }
    case Kind::Items:
      return ShowItems(out);
    case Kind::Enable:
      return EnableItem(command, out);
  }
  return 1;
}

}  // namespace zoltctl
