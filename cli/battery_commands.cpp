/*
 * Turns the words after "battery" into requests to the driver and prints the replies as readable
 * lines. ParseBatteryCommand picks a kind and its arguments, and RunBatteryCommand sends the
 * matching request codes through the caller's send function, so nothing here opens a device
 * itself. Requests carry one little-endian input word, and replies are picked apart by byte offset
 * with helpers that tolerate short records. A refused request becomes a message with its status in
 * hex and exit status 1, while bad words throw UsageError before anything is sent.
 */
#include "battery_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "command_line.h"
#include "win_string.h"

namespace zoltctl {
namespace {

constexpr ULONG kBatteryStatus = 0x6024;
constexpr ULONG kBatteryNonReplaceable = 0x604C;
constexpr ULONG kBatteryExtFlag = 0x6050;
constexpr ULONG kBatteryHealth = 0x6040;
constexpr ULONG kBatteryText = 0x6048;
// Serves both as the output size asked for and as the least reply accepted, so a shorter status
// record counts as a refusal.
constexpr size_t kStatusSize = 309;
// The get/set word of the battery-health request.
constexpr DWORD kHealthGet = 1;
constexpr DWORD kHealthSet = 2;
constexpr DWORD kHealthEnter = 0x100;
// The text may change between the size query and the text request; a client asks again.
constexpr int kTextTries = 3;

// The firmware's condition bits of the status word.
struct ConditionName {
  DWORD bit;
  const char* name;
};
// Names are printed in table order, joined by commas.
constexpr ConditionName kConditions[] = {
    {1u << 1, "worn (full charge far below design)"},
    {1u << 2, "replace soon"},
    {1u << 4, "overheated"},
    {1u << 5, "cell imbalance"},
    {1u << 6, "needs calibration"},
    {1u << 7, "failing"},
};

// Reads a DWORD by memcpy because the record is packed and offsets such as 222 or 253 are not
// aligned. An offset whose four bytes would pass the end yields 0, which the callers read as
// "value not present".
DWORD Field(const std::vector<BYTE>& record, size_t offset) {
  DWORD value = 0;
  if (offset + sizeof(value) <= record.size()) std::memcpy(&value, record.data() + offset, sizeof(value));
  return value;
}

// Stops at the first zero byte, at end or at the record's end, whichever comes first, so a field
// filled without a terminator does not run into the next one.
std::string Text(const std::vector<BYTE>& record, size_t offset, size_t end) {
  std::string text;
  for (size_t i = offset; i < end && i < record.size() && record[i] != 0; ++i) text += static_cast<char>(record[i]);
  return text;
}

// The delivering flag only changes the wording of state 2. Values outside -2 to 2 are printed as
// numbers rather than refused.
std::string StateName(LONG state, bool delivering) {
  switch (state) {
    case -2:
      return "not read (no battery answered)";
    case -1:
      return "error";
    case 0:
      return "idle";
    case 1:
      return "charging";
    case 2:
      return delivering ? "discharging (powers the notebook)" : "discharging";
    default:
      return "unknown (" + std::to_string(state) + ")";
  }
}

// 135 minutes gives "2 h 15 min"; hours are not folded into days.
std::string Duration(DWORD minutes) {
  char text[32];
  std::snprintf(text, sizeof(text), "%u h %02u min", static_cast<unsigned>(minutes / 60),
                static_cast<unsigned>(minutes % 60));
  return text;
}

// Accepts exactly one of the three digits, so "01" and "3" both throw.
int Selector(const std::string& text, const char* usage) {
  if (text == "0" || text == "1" || text == "2") return text[0] - '0';
  throw UsageError(std::string(usage));
}

constexpr char kUsage[] =
    "usage: zoltctl battery [0|1|2] | zoltctl battery flags 0|1|2 | zoltctl battery text | "
    "zoltctl battery health [get|on|off]";

// Lays the value out least significant byte first: 0x102 becomes 02 01 00 00.
std::vector<BYTE> Word(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

std::vector<BYTE> IndexWord(int index) { return Word(static_cast<DWORD>(index)); }

// UTF-16 units to UTF-8, with the text's "\r\n" as plain line ends.
std::string TextOfUnits(const std::vector<BYTE>& bytes, size_t byteCount) {
  // An odd last byte is dropped by the division. The copy has no bound of its own: the caller must
  // pass a byteCount no larger than bytes.size().
  std::u16string units(byteCount / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
  const std::string text = ToUtf8(units);
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops a carriage return only when a line feed follows directly; a lone one stays in the
    // text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  return lines;
}

std::string Hex(HRESULT status) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(status));
  return text;
}

}  // namespace

// No words at all means the defaults: the status of both batteries combined. The words "text" and
// "health" must be tested before the single-argument selector below, which would throw on them.
BatteryCommand ParseBatteryCommand(const std::vector<std::string>& args) {
  BatteryCommand command;
  if (args.empty()) return command;
  if (args.size() == 1 && args[0] == "text") {
    command.kind = BatteryCommand::Kind::Text;
    return command;
  }
  if (args[0] == "health" && args.size() <= 2) {
    command.kind = BatteryCommand::Kind::Health;
    const std::string operation = args.size() == 2 ? args[1] : "get";
    if (operation == "on") {
      command.health = BatteryCommand::HealthOperation::On;
    } else if (operation == "off") {
      command.health = BatteryCommand::HealthOperation::Off;
    } else if (operation != "get") {
      throw UsageError(kUsage);
    }
    return command;
  }
  if (args.size() == 1) {
    command.index = Selector(args[0], kUsage);
    return command;
  }
  if (args.size() == 2 && args[0] == "flags") {
    command.kind = BatteryCommand::Kind::Flags;
    command.index = Selector(args[1], kUsage);
    return command;
  }
  throw UsageError(kUsage);
}

// Most values follow a presence DWORD four bytes before them: the charge at 36 counts only if the
// word at 32 is nonzero. A line whose presence word is zero is left out instead of showing a false
// 0. State, condition and wear level have no such word.
std::string DescribeBatteryStatus(const std::vector<BYTE>& r, bool combined) {
  std::ostringstream out;
  const LONG state = static_cast<LONG>(Field(r, 8));
  out << "state:          " << StateName(state, Field(r, 16) != 0) << "\n";
  if (state == -2) return out.str();
  if (Field(r, 32) != 0) out << "charge:         " << Field(r, 36) << " %\n";
  if (Field(r, 40) != 0) out << "remaining:      " << Field(r, 44) << " mWh\n";
  if (Field(r, 96) != 0) out << "full charge:    " << Field(r, 100) << " mWh\n";
  // The combined record keeps one battery's design capacity: no ratio to tell.
  if (Field(r, 104) != 0 && !combined) {
    out << "design:         " << Field(r, 108) << " mWh";
    // The ull factor makes the product 64-bit, since a DWORD times 100 can overflow. 45000 mWh of
    // a 50000 mWh design gives 90. The test of offset 108 keeps a zero design capacity from being
    // a divisor.
    if (Field(r, 96) != 0 && Field(r, 108) != 0) out << " (full charge is " << Field(r, 100) * 100ull / Field(r, 108) << " % of it)";
    out << "\n";
  }
  if (Field(r, 64) != 0) {
    char volts[32];
    std::snprintf(volts, sizeof(volts), "%.3f V", Field(r, 68) / 1000.0);
    out << "voltage:        " << volts << "\n";
  }
  if (Field(r, 72) != 0) {
    const LONG current = static_cast<LONG>(Field(r, 76));
    out << "rate:           " << current << " mA";
    if (Field(r, 64) != 0) {
      // Milliamperes times millivolts are microwatts, hence the division by 1000: -1500 mA at
      // 11400 mV gives -17100 mW. Widening the signed current first keeps the sign, which
      // multiplying by an unsigned DWORD would lose.
      const long long milliwatts = static_cast<long long>(current) * Field(r, 68) / 1000;
      out << " (" << milliwatts << " mW)";
    }
    out << "\n";
  }
  if (Field(r, 48) != 0) out << "time left:      " << Duration(Field(r, 52)) << "\n";
  if (Field(r, 56) != 0) out << "time to full:   " << Duration(Field(r, 60)) << "\n";
  if (Field(r, 222) != 0) out << "identifier:     " << Text(r, 226, 253) << "\n";
  if (Field(r, 253) != 0) out << "date:           " << Text(r, 257, 285) << "\n";
  // The hex word printed below shows all bits of the condition, including those without a name in
  // the table.
  const DWORD condition = Field(r, 20);
  std::string names;
  for (const ConditionName& c : kConditions) {
    if ((condition & c.bit) == 0) continue;
    if (!names.empty()) names += ", ";
    names += c.name;
  }
  char word[16];
  std::snprintf(word, sizeof(word), "0x%02X", static_cast<unsigned>(condition));
  out << "condition:      " << word << (names.empty() ? " (good)" : " (" + names + ")") << "\n";
  if (Field(r, 289) != 0) out << "wear warning:   level " << Field(r, 289) << "\n";
  return out.str();
}

// The size reply counts UTF-16 units, so 120 units ask for a 240-byte buffer. A failed size query
// ends the fetch at once, whereas a failed text request starts over with a fresh size. The status
// holds the last reply's result, so an empty string with a non-negative status is not a failure.
std::string FetchBatteryText(const SendRequest& send, HRESULT& status) {
  for (int attempt = 1; attempt <= kTextTries; ++attempt) {
    const RequestReply size = send(kBatteryText, Word(0), 4);
    status = size.status;
    if (size.status < 0 || size.bytes < 4) return std::string();
    const size_t bufferBytes = static_cast<size_t>(Field(size.output, 0)) * sizeof(char16_t);
    const RequestReply text = send(kBatteryText, Word(static_cast<DWORD>(bufferBytes)), bufferBytes);
    status = text.status;
    // The reported byte count may exceed what the vector holds; the smaller one keeps the
    // conversion inside the buffer.
    if (text.status >= 0) return TextOfUnits(text.output, std::min(text.bytes, text.output.size()));
  }
  return std::string();
}

namespace {

int RunText(const SendRequest& send, std::ostream& out) {
  HRESULT status = 0;
  const std::string text = FetchBatteryText(send, status);
  if (status < 0) {
    out << "battery text refused: hr=" << Hex(status) << "\n";
    return 1;
  }
  out << (text.empty() ? "(the driver has no battery text now)\n" : text);
  return 0;
}

// On sends 0x102, off sends 2 and get sends 1. The state is printed from the reply word in all
// three cases, so a set needs no second request.
int RunHealth(BatteryCommand::HealthOperation operation, const SendRequest& send, std::ostream& out) {
  DWORD word = kHealthGet;
  if (operation == BatteryCommand::HealthOperation::On) word = kHealthSet | kHealthEnter;
  if (operation == BatteryCommand::HealthOperation::Off) word = kHealthSet;
  const RequestReply reply = send(kBatteryHealth, Word(word), 4);
  if (reply.status < 0 || reply.bytes < 4) {
    out << "battery health refused: hr=" << Hex(reply.status) << "\n";
    return 1;
  }
  const DWORD state = Field(reply.output, 0);
  out << "battery 1 built in:   " << ((state & 1) != 0 ? "yes" : "no") << "\n";
  // Bit 1, the mode, is reported only when bit 0 says that battery 1 is built in.
  if ((state & 1) != 0) {
    out << "battery-health mode:  " << ((state & 2) != 0 ? "on (charging between 45 % and 50 %)" : "off") << "\n";
  } else {
    out << "battery-health mode:  not offered for battery 1 (a set still acts on a built-in battery 2)\n";
  }
  return 0;
}

}  // namespace

// Text, Health and Status return from their own branches; what remains after them is Flags.
int RunBatteryCommand(const BatteryCommand& command, const SendRequest& send, std::ostream& out) {
  if (command.kind == BatteryCommand::Kind::Text) return RunText(send, out);
  if (command.kind == BatteryCommand::Kind::Health) return RunHealth(command.health, send, out);
  if (command.kind == BatteryCommand::Kind::Status) {
    const RequestReply reply = send(kBatteryStatus, IndexWord(command.index), kStatusSize);
    if (reply.status < 0 || reply.bytes < kStatusSize) {
      out << "battery status refused: hr=" << Hex(reply.status) << "\n";
      return 1;
    }
    out << "battery " << command.index << (command.index == 0 ? " (both batteries combined)" : "") << "\n"
        << DescribeBatteryStatus(reply.output, command.index == 0);
    return 0;
  }
  // Both requests are sent before either status is looked at. If both fail, the message carries
  // the first one's status.
  const RequestReply builtIn = send(kBatteryNonReplaceable, IndexWord(command.index), 4);
  const RequestReply extFlag = send(kBatteryExtFlag, IndexWord(command.index), 4);
  if (builtIn.status < 0 || extFlag.status < 0) {
    out << "battery flags refused: hr=" << Hex(builtIn.status < 0 ? builtIn.status : extFlag.status) << "\n";
    return 1;
  }
  // Only the lowest bit of the first byte counts, and an empty output reads as clear.
  const auto bit = [](const RequestReply& reply) { return !reply.output.empty() && (reply.output[0] & 1) != 0; };
  // Selectors 0 and 1 are both labelled battery 1.
  out << "battery " << (command.index == 2 ? 2 : 1) << "\n"
      << "built in (non-replaceable): " << (bit(builtIn) ? "yes" : "no") << "\n"
      << "extended flag:              " << (bit(extFlag) ? "set" : "clear") << "\n";
  return 0;
}

}  // namespace zoltctl
