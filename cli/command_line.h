// zoltctl's command line: the global options, the command table and the
// forms of what the commands print. Parsing never touches the machine.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "battery_commands.h"
#include "controller_command_line.h"
#include "ebl_command_line.h"
#include "win_guid.h"
#include "win_types.h"

namespace zoltctl {

// Bad arguments: the message says what is wrong; the exit status is 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Help {};
struct Shell {};
struct Ioctl {
  ULONG code = 0;
  std::vector<BYTE> input;
  size_t outputSize = 1024;
};
struct RegImport {
  std::filesystem::path file;
};
struct RegExport {
  std::filesystem::path file;
  std::string key;  // empty: the whole registry
};
struct NotebookShow {};
struct NotebookSet {
  std::string key;
  std::string value;
};
struct NotebookAdvance {
  double seconds = 0;
};
struct SchemeList {};
struct SchemeShow {
  std::optional<GUID> scheme;  // none: the active scheme
};
struct SchemeSet {
  std::optional<GUID> scheme;  // none: the active scheme
  GUID setting{};
  bool ac = true;
  DWORD value = 0;
};
using Command = std::variant<Help, Shell, Ioctl, RegImport, RegExport, NotebookShow, NotebookSet, SchemeList, SchemeShow,
                             SchemeSet, BatteryCommand, NotebookAdvance, ControllerCommand,
                             EblCommand>;

struct Invocation {
  std::optional<std::filesystem::path> state;  // --state DIR
  std::optional<std::string> trace;            // --trace LEVEL: error, warning, info or verbose
  std::optional<std::string> profile;          // --profile NAME: the notebook a new machine starts as
  Command command;
};

// The arguments after the program name: global options anywhere, then one command.
Invocation ParseArguments(const std::vector<std::string>& args);
// One command without global options, as a line of the shell gives it.
Command ParseCommand(const std::vector<std::string>& words);
// Splits a shell line at blanks; an empty result is an empty line.
std::vector<std::string> SplitWords(const std::string& line);

std::string UsageText();

// "hr=0xXXXXXXXX bytes=N out=HEX": HEX holds the first N bytes of the output.
std::string FormatIoResult(HRESULT status, size_t bytes, const std::vector<BYTE>& output);

}  // namespace zoltctl
