/*
 * Parses zoltctl's arguments into a typed command and formats the help text and the ioctl result
 * line. ParseArguments first takes out the global options, then ParseCommand looks up the first
 * remaining word in one table and hands the rest to that entry's parser. Parsers only check and
 * convert words, reporting bad input by throwing UsageError, so a returned command has passed its
 * syntax checks but has not run. The same table supplies the help text, which keeps the accepted
 * names and their descriptions together.
 */
#include "command_line.h"

#include <cstdio>
#include <sstream>

#include "scheme_commands.h"

namespace zoltctl {
namespace {

using Words = std::vector<std::string>;

// Returns -1 for a non-digit, which callers must test before using the value in arithmetic.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length limits leave one to eight digits after the prefix, so the shifts below cannot push a
// digit out of 32 bits. "0x6024" builds up as 6, 0x60, 0x602, 0x6024.
ULONG ParseCode(const std::string& text) {
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    throw UsageError("ioctl: CODE must be hexadecimal with 0x and at most 8 digits: " + text);
  }
  ULONG code = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) throw UsageError("ioctl: CODE must be hexadecimal with 0x and at most 8 digits: " + text);
    code = (code << 4) | static_cast<ULONG>(digit);
  }
  return code;
}

// Takes no prefix or separators: "01ff" gives the bytes 1 and 255. Empty text passes and gives no
// bytes.
std::vector<BYTE> ParseHexBytes(const std::string& text) {
  if (text.size() % 2 != 0) throw UsageError("ioctl: INPUT-HEX needs two hex digits a byte: " + text);
  std::vector<BYTE> bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw UsageError("ioctl: INPUT-HEX holds a character that is not a hex digit: " + text);
    bytes.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return bytes;
}

// A decimal number of at most max; what names the argument in the message.
unsigned long long ParseDecimal(const std::string& text, const std::string& what, unsigned long long max) {
  if (text.empty()) throw UsageError(what + " needs a decimal number");
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw UsageError(what + " needs a decimal number: " + text);
    value = value * 10 + static_cast<unsigned long long>(c - '0');
    // Checking after each digit, not at the end, stops a long number before it can wrap: value is
    // at most max when the next digit multiplies it by ten. This holds for the limits used here,
    // the largest being 0xFFFFFFFF. Leading zeros are accepted.
    if (value > max) throw UsageError(what + " is at most " + std::to_string(max) + ": " + text);
  }
  return value;
}

// Options and positional words may come in any order, and a repeated --out keeps the last value. A
// lone "-" counts as positional and then fails as a code or as hex input.
Command ParseIoctl(const Words& args) {
  Ioctl io;
  Words positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      if (i + 1 >= args.size()) throw UsageError("ioctl: --out needs a number of bytes");
      // The limit is 1048576 bytes; a larger request is refused here, before a buffer of that size
      // is asked for.
      io.outputSize = static_cast<size_t>(ParseDecimal(args[++i], "ioctl: --out", 1u << 20));
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      throw UsageError("ioctl: unknown option " + args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  // Checked after the loop because only then is the number of positional words known, with --out
  // and its value already taken out.
  if (positional.empty() || positional.size() > 2) throw UsageError("usage: zoltctl ioctl CODE [INPUT-HEX] [--out N]");
  io.code = ParseCode(positional[0]);
  if (positional.size() == 2) io.input = ParseHexBytes(positional[1]);
  return io;
}

Command ParseReg(const Words& args) {
  if (!args.empty() && args[0] == "import" && args.size() == 2) return RegImport{args[1]};
  if (!args.empty() && args[0] == "export" && (args.size() == 2 || args.size() == 3)) {
    // An omitted KEY is passed on as an empty string.
    return RegExport{args[1], args.size() == 3 ? args[2] : std::string()};
  }
  throw UsageError("usage: zoltctl reg import FILE | zoltctl reg export FILE [KEY]");
}

Command ParseNotebook(const Words& args) {
  if (args.size() == 1 && args[0] == "show") return NotebookShow{};
  if (args.size() == 3 && args[0] == "set") return NotebookSet{args[1], args[2]};
  // A day at most: the batteries' longest change is well within it.
  if (args.size() == 2 && args[0] == "advance") {
    // ParseDecimal admits whole seconds only, so "1.5" and "-1" are refused; 0 is accepted.
    return NotebookAdvance{static_cast<double>(ParseDecimal(args[1], "notebook advance: SECONDS", 86400))};
  }
  throw UsageError("usage: zoltctl notebook show | zoltctl notebook set KEY VALUE | zoltctl notebook advance SECONDS");
}

// An empty optional stands for the active scheme, not for an error; text that is neither "active"
// nor a GUID throws instead.
std::optional<GUID> ParseSchemeName(const std::string& text) {
  if (text == "active") return std::nullopt;
  const auto guid = ParseGuidText(text);
  if (!guid) throw UsageError("scheme: not a GUID nor 'active': " + text);
  return guid;
}

Command ParseScheme(const Words& args) {
  if (args.size() == 1 && args[0] == "list") return SchemeList{};
  if ((args.size() == 1 || args.size() == 2) && args[0] == "show") {
    // Leaving SCHEME out gives the same empty optional as writing "active".
    return SchemeShow{args.size() == 2 ? ParseSchemeName(args[1]) : std::nullopt};
  }
  // Unlike show, set requires the scheme to be written out, so five words are needed, "set"
  // included. The words are checked from left to right and the first bad one is the one reported.
  if (args.size() == 5 && args[0] == "set") {
    SchemeSet set;
    set.scheme = ParseSchemeName(args[1]);
    const auto setting = ParseGuidText(args[2]);
    if (!setting) throw UsageError("scheme set: SETTING must be a GUID: " + args[2]);
    set.setting = *setting;
    if (args[3] != "ac" && args[3] != "dc") throw UsageError("scheme set: say ac or dc, not " + args[3]);
    set.ac = args[3] == "ac";
    // The limit is the largest DWORD, so the cast cannot cut the value.
    set.value = static_cast<DWORD>(ParseDecimal(args[4], "scheme set: VALUE", 0xFFFFFFFFu));
    return set;
  }
  throw UsageError("usage: zoltctl scheme list | scheme show [SCHEME] | scheme set SCHEME SETTING ac|dc VALUE");
}

// The caller builds the finished command beforehand; this only rejects surplus words, using name
// for the message.
Command ParseNoArguments(const std::string& name, const Words& args, Command command) {
  if (!args.empty()) throw UsageError(name + " takes no arguments");
  return command;
}

// Adapts a parser that returns ControllerCommand to the table's signature, converting the result
// to Command. The parser is a template argument, not a captured value, because the table stores
// plain function pointers.
template <ControllerCommand (*Parse)(const Words&)>
Command AsCommand(const Words& args) {
  return Parse(args);
}

// The parse member is a bare function pointer, so a lambda in the table must not capture anything.
// It receives the words after the command name.
struct CommandEntry {
  const char* name;
  const char* usage;
  Command (*parse)(const Words& args);
};

// The order here is the order of the help text. A new command needs its entry only in this table
// to be both found and listed.
const CommandEntry kCommands[] = {
    {"ioctl", "ioctl CODE [INPUT-HEX] [--out N]   send one device-control request", ParseIoctl},
    {"reg", "reg import FILE | reg export FILE [KEY]   registry .reg files", ParseReg},
    {"notebook",
     "notebook show | notebook set KEY VALUE | notebook advance SECONDS   the simulated notebook's hardware state "
     "(advance: time passes on its batteries)",
     ParseNotebook},
    {"battery", "battery [0|1|2] | battery flags 0|1|2 | battery text | battery health [get|on|off]   the batteries' status (0: combined) and flags, the battery text and the battery-health mode, as the driver reports them",
     [](const Words& args) -> Command { return ParseBatteryCommand(args); }},
    {"scheme", "scheme list | scheme show [SCHEME] | scheme set SCHEME SETTING ac|dc VALUE   the power schemes (SCHEME: a GUID or active)",
     ParseScheme},
    {"switches", "switches [get | set FIRST SECOND]   the kernel driver's two switches (on or off)", AsCommand<ParseSwitches>},
    {"airplane", "airplane [get | on | off]   airplane mode", AsCommand<ParseAirplane>},
    {"poll", "poll   poll the product's notification", AsCommand<ParsePoll>},
    {"peer", "peer notify create|signal|close|hold|release   the product's other process and its notification objects (in a shell they live as long as it)", AsCommand<ParsePeer>},
    {"controller", "controller show   the controller's capability facts and its twelve extension items", AsCommand<ParseController>},
    {"ebl", "ebl [status | on | off | items | enable ITEM 0|1]   the Extreme Battery Life mode: its state and estimate, switching it, its items and what they saved, an item's enable value", [](const Words& args) -> Command { return ParseEblCommand(args); }},
    {"shell", "shell   read commands from standard input, one a line",
     [](const Words& args) { return ParseNoArguments("shell", args, Shell{}); }},
    {"help", "help   show this text", [](const Words& args) { return ParseNoArguments("help", args, Help{}); }},
};

}  // namespace

// The name must match exactly, with no abbreviations or case folding.
Command ParseCommand(const Words& words) {
  if (words.empty()) throw UsageError("no command given; try: zoltctl help");
  for (const auto& entry : kCommands) {
    if (words[0] == entry.name) return entry.parse(Words(words.begin() + 1, words.end()));
  }
  throw UsageError("unknown command: " + words[0] + "; try: zoltctl help");
}

// Global options are recognised at any position, even after the command's name, and never reach
// its parser: "ioctl 0x6024 --trace info --out 4" leaves ioctl with its code and --out. The word
// after such an option is taken as its value even if it begins with dashes. When an option is
// repeated, the last one wins.
Invocation ParseArguments(const Words& args) {
  Invocation invocation;
  Words words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--state" || args[i] == "--trace" || args[i] == "--profile") {
      if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
      const std::string& value = args[++i];
      // The index already stands on the value, so the option's name is one place back.
      if (args[i - 1] == "--state") {
        invocation.state = std::filesystem::path(value);
      } else if (args[i - 1] == "--profile") {
        invocation.profile = value;
      } else if (value == "error" || value == "warning" || value == "info" || value == "verbose") {
        // The trace level is checked here, whereas a profile name is stored as given.
        invocation.trace = value;
      } else {
        throw UsageError("--trace takes error, warning, info or verbose, not " + value);
      }
    } else {
      words.push_back(args[i]);
    }
  }
  invocation.command = ParseCommand(words);
  return invocation;
}

// Splits on white space alone. Quotes have no special meaning, so a word cannot contain a space; a
// blank line gives no words.
Words SplitWords(const std::string& line) {
  Words words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

std::string UsageText() {
  std::string text = "usage: zoltctl [--state DIR] [--profile NAME] [--trace LEVEL] COMMAND\n\ncommands:\n";
  // Command lines come from the table, while the option, state folder and exit status text below
  // is fixed and must be kept in step by hand.
  for (const auto& entry : kCommands) text += std::string("  ") + entry.usage + "\n";
  text +=
      "\n--state DIR    the machine's saved state (an empty or missing DIR starts from the default notebook)\n"
      "--profile NAME the notebook a new machine starts as (default: default); a saved machine keeps its own\n"
      "--trace LEVEL  echo the driver's trace to stderr: error, warning, info or verbose\n"
      "\nthe state folder:\n"
      "  DIR is loaded whole and checked before the command runs, and saved only when the command\n"
      "  succeeds (a shell saves what its lines did): a refused or failed command leaves DIR as it was.\n"
      "  A save writes the new state beside DIR (.DIR.zoltctl-saving) and exchanges the two in one step.\n"
      "  One run at a time: a run locks .DIR.zoltctl-lock beside DIR and waits up to 5 seconds for another.\n"
      "\nexit status:\n"
      "  0  the command ran (an ioctl's own result is in its hr=)\n"
      "  1  the command failed, or the state folder cannot be loaded, saved or locked\n"
      "  2  bad arguments or a refused value; nothing is changed\n";
  return text;
}

// Prints the byte count as reported, but dumps no more bytes than the output holds. Status 0 with
// the four bytes 1, 0, 0, 0 gives "hr=0x00000000 bytes=4 out=01000000".
std::string FormatIoResult(HRESULT status, size_t bytes, const std::vector<BYTE>& output) {
  char head[64];
  std::snprintf(head, sizeof(head), "hr=0x%08X bytes=%zu out=", static_cast<unsigned>(status), bytes);
  std::string line = head;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < bytes && i < output.size(); ++i) {
    // The high half goes first, the order ParseHexBytes reads, so a dump can be passed back as
    // INPUT-HEX.
    line += kDigits[output[i] >> 4];
    line += kDigits[output[i] & 0xF];
  }
  return line;
}

}  // namespace zoltctl
