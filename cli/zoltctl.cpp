// zoltctl: runs the driver in the framework's host on the simulated notebook
// and sends it one command (or a shell's lines), keeping the machine in a
// state folder between runs.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "controller_commands.h"
#include "ebl_commands.h"
#include "emu/processes.h"
#include "emu/umdf_host.h"
#include "machine_faces.h"
#include "state_folder.h"
#include "working_drive.h"
#include "scheme_commands.h"
#include "notebook/battery_pack.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"

namespace {

namespace fs = std::filesystem;

// The shell keeps the larger of two statuses, so the order of these numbers matters: a usage error
// outranks a failure.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// {10D6911E-C61D-4057-B51A-68B756750C35}
constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
// {D511CBDC-EA60-414B-BAAA-628A75268210}
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};

// The driver module is looked for beside the running binary. /proc/self/exe gives the binary's
// real path, so neither the working directory nor a symlink used to start it matters.
fs::path DriverModule() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find the zoltctl binary: " + error.message());
  return self.parent_path() / "libztvuddrv.so";
}

// What can be checked before the machine is touched, so that a bad argument changes nothing.
void Validate(const zoltctl::Invocation& invocation) {
  std::error_code error;
  if (invocation.profile) {
    try {
      // Called only for its exception; the profile itself is looked up again in PrepareMachine. As
      // a UsageError, an unknown name ends the run with status 2.
      notebook::ProfileNamed(*invocation.profile);
    } catch (const std::invalid_argument& e) {
      throw zoltctl::UsageError(std::string(e.what()) + "; try: zoltctl help");
    }
  }
  if (const auto* import = std::get_if<zoltctl::RegImport>(&invocation.command)) {
    // With the error_code overload a path that cannot be examined yields false instead of
    // throwing, so it gets the same refusal as a missing file.
    if (!fs::is_regular_file(import->file, error)) {
      throw zoltctl::UsageError("reg import: no such file: " + import->file.string());
    }
  }
}

void PrintHelp() {
  std::cout << zoltctl::UsageText() << "\nprofiles (--profile NAME):\n";
  for (const notebook::NamedProfile& profile : notebook::NamedProfiles()) {
    std::cout << "  " << profile.name << "   " << profile.description << "\n";
  }
}

// One started driver with one open client, shared by every command of the run. The machine must be
// loaded or installed before a Session is made, since the constructor installs and starts the
// driver on it. Run picks the Do overload for the command and turns exceptions into an exit
// status.
class Session {
 public:
  Session() {
    emu::umdf::InstallDriver(DriverModule());
    const HRESULT hr = host_.Start(emu::umdf::kDefaultDriverPath, kDriverClass);
    // Only negative HRESULTs are failures; S_FALSE (1), for example, passes.
    if (hr < 0) throw std::runtime_error("the driver did not start: " + Hex(hr));
    client_ = host_.Open(kDeviceInterface);
    if (!client_) throw std::runtime_error("the driver published no device");
  }
  ~Session() { host_.Stop(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command; returns the exit status of that command.
  int Run(const zoltctl::Command& command) {
    try {
      // The type held by the variant selects the Do overload, so a new kind of command needs an
      // overload here to compile.
      return std::visit([this](const auto& c) { return Do(c); }, command);
    } catch (const zoltctl::UsageError& e) {
      std::cerr << "zoltctl: " << e.what() << "\n";
      return kUsage;
    } catch (const std::exception& e) {
      // Reported here and not passed on, so a shell goes on with its next line after a command
      // fails.
      std::cerr << "zoltctl: " << e.what() << "\n";
      return kFailed;
    }
  }

 private:
  static std::string Hex(HRESULT hr) {
    // The text needs 11 bytes: "0x", eight digits and the terminating null.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(hr));
    return text;
  }

  int Do(const zoltctl::Help&) {
    PrintHelp();
    return 0;
  }
  // Reads lines until input ends and returns the highest status of any line: lines ending in 0, 2
  // and 1 give 2. Blank lines and lines starting with # are skipped.
  int Do(const zoltctl::Shell&) {
    int status = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
      const auto words = zoltctl::SplitWords(line);
      if (words.empty() || words[0][0] == '#') continue;
      int lineStatus = 0;
      try {
        const auto command = zoltctl::ParseCommand(words);
        // A nested shell would read the same standard input as this one, so it is refused as a
        // usage error.
        if (std::holds_alternative<zoltctl::Shell>(command)) throw zoltctl::UsageError("a shell cannot start a shell");
        // Run handles the command's own exceptions; the catch below serves parsing and the refusal
        // above.
        lineStatus = Run(command);
      } catch (const zoltctl::UsageError& e) {
        std::cerr << "zoltctl: " << e.what() << "\n";
        lineStatus = kUsage;
      }
      if (lineStatus > status) status = lineStatus;
      // Flushed after every command, so a program driving the shell through a pipe sees the answer
      // before it sends the next line.
      std::cout.flush();
    }
    return status;
  }
  int Do(const zoltctl::Ioctl& io) {
    // The driver's status is part of the printed result, not of the exit status: a request the
    // driver refuses still returns 0, and so the machine is still saved.
    const auto result = client_->DeviceIoControl(io.code, io.input, io.outputSize);
    std::cout << zoltctl::FormatIoResult(result.status, result.information, result.output) << "\n";
    return 0;
  }
  int Do(const zoltctl::RegImport& import) {
    zoltctl::ImportRegFile(import.file);
    return 0;
  }
  int Do(const zoltctl::RegExport& exported) {
    zoltctl::ExportRegFile(exported.file, exported.key);
    return 0;
  }

  int Do(const zoltctl::NotebookShow&) {
    for (const notebook::StateKey& key : notebook::StateKeys()) {
      std::cout << key.key << " = " << key.get() << "    # " << key.help << "\n";
    }
    return 0;
  }
  int Do(const zoltctl::NotebookSet& set) {
    std::string error;
    // The key's own message travels back through error; a refused key or value ends as status 2.
    if (!notebook::SetStateKey(set.key, set.value, error)) throw zoltctl::UsageError("notebook set: " + error);
    return 0;
  }

  int Do(const zoltctl::NotebookAdvance& advance) {
    notebook::AdvanceBatteries(advance.seconds);
    return 0;
  }
  int Do(const zoltctl::BatteryCommand& battery) {
    // The lambda turns the host's result into a RequestReply, so the battery code sends requests
    // without being handed the client.
    return zoltctl::RunBatteryCommand(
        battery,
        [this](ULONG code, const std::vector<BYTE>& input, size_t outputSize) {
          const auto result = client_->DeviceIoControl(code, input, outputSize);
          return zoltctl::RequestReply{result.status, result.information, result.output};
        },
        std::cout);
  }

  int Do(const zoltctl::SchemeList&) {
    zoltctl::ListSchemes(std::cout);
    return 0;
  }
  int Do(const zoltctl::SchemeShow& show) {
    zoltctl::ShowScheme(std::cout, show.scheme);
    return 0;
  }
  int Do(const zoltctl::SchemeSet& set) {
    zoltctl::SetSchemeValue(set.scheme, set.setting, set.ac, set.value);
    return 0;
  }

  int Do(const zoltctl::ControllerCommand& command) { return zoltctl::RunControllerCommand(command, *client_, std::cout); }
  int Do(const zoltctl::EblCommand& command) { return zoltctl::RunEblCommand(command, *client_, std::cout); }

  // Declared before client_, so it is destroyed after it.
  emu::umdf::Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

// Loads the saved machine, or installs a new one when the folder holds none.
void PrepareMachine(const zoltctl::Invocation& invocation, zoltctl::StateFolder* folder) {
  // A null folder means the run has no --state. Open must come before Load and Save, because it
  // takes the lock and tells whether there is a machine to load.
  if (folder && folder->Open() == zoltctl::StateFolder::Contents::SavedMachine) {
    // Refused, not ignored, and before Load, so the saved machine stays as it was.
    if (invocation.profile) {
      throw zoltctl::UsageError("--profile starts a new machine, but " + invocation.state->string() +
                                " already holds one");
    }
    folder->Load();
    return;
  }
  notebook::Install(notebook::ProfileNamed(invocation.profile.value_or("default")));
}

int RunInvocation(const zoltctl::Invocation& invocation) {
  // Declared first and so destroyed last: the folder object outlives the session and the working
  // drive.
  std::optional<zoltctl::StateFolder> folder;
  if (invocation.state) folder.emplace(*invocation.state);
  // Made before the machine is prepared, because its constructor sets the emulator's drive root.
  const zoltctl::WorkingDrive drive;
  PrepareMachine(invocation, folder ? &*folder : nullptr);
  if (invocation.trace) zoltctl::EchoTrace(*invocation.trace);
  int status = kFailed;
  {
    // The inner block ends the session, and with it stops the driver, before the wait and the save
    // below.
    Session session;
    status = session.Run(invocation.command);
  }
  // Programs the driver started (the jump-list refresh) end before the machine is saved and torn down.
  emu::processes::WaitForAllEnded();
  // Only a command that succeeded changes the saved machine; a shell keeps
  // what its lines did, its refused lines changing nothing.
  if (folder && (status == 0 || std::holds_alternative<zoltctl::Shell>(invocation.command))) folder->Save();
  // Reached only when saving did not throw; a failed save gives status 1 from main even if the
  // command returned 0.
  return status;
}

}  // namespace

// Arguments are parsed and checked before the state folder is opened or the driver started. Help
// is answered in between, so it needs neither. Exceptions from preparing, starting or saving end
// here as status 2 for usage errors and 1 for others.
int main(int argc, char** argv) {
  zoltctl::Invocation invocation;
  try {
    invocation = zoltctl::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    Validate(invocation);
  } catch (const zoltctl::UsageError& e) {
    std::cerr << "zoltctl: " << e.what() << "\n";
    return kUsage;
  }
  if (std::holds_alternative<zoltctl::Help>(invocation.command)) {
    PrintHelp();
    return 0;
  }
  try {
    return RunInvocation(invocation);
  } catch (const zoltctl::UsageError& e) {
    std::cerr << "zoltctl: " << e.what() << "\n";
    return kUsage;
  } catch (const std::exception& e) {
    std::cerr << "zoltctl: " << e.what() << "\n";
    return kFailed;
  }
}
