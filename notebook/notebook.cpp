/*
 * Sets up the whole emulated notebook from a profile, and saves, loads and resets it along with
 * the rest of the machine. Install writes the registry and power settings, then calls Attach,
 * which installs the hardware and the maker's components and remembers the profile. LoadState goes
 * through Attach alone and then restores the state keys. The saved file holds the profile's text,
 * the [state] line and one line for each state key. The remembered profile is shared by all of
 * these and guarded by g_lock.
 */
#include "notebook.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/sysinfo.h"
#include "key_value_text.h"
#include "image_scheme_values.h"
#include "rundll32.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

constexpr char kStateFile[] = "notebook.txt";
// Separates the profile from the components' state in the saved file.
constexpr char kStateSection[] = "[state]";

std::mutex g_lock;
std::optional<Profile> g_installed;

// Writes one value under HKLM, creating the key if needed; a null valueName sets the key's default
// value. The size is in bytes and, for REG_SZ, includes the final zero: a path of 10 characters
// takes (10 + 1) * 2 = 22. Without a view argument the value goes to the 32-bit view.
void SetMachineValue(LPCWSTR subKey, LPCWSTR valueName, DWORD type, const void* data, DWORD size,
                     REGSAM view = KEY_WOW64_32KEY) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | view,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("notebook: cannot create HKLM\\" + ToUtf8(subKey));
  }
  const LONG set = RegSetValueExW(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  if (set != ERROR_SUCCESS) throw std::runtime_error("notebook: cannot set a value of HKLM\\" + ToUtf8(subKey));
}

void WriteProductKeys(const Profile& p) {
  SetMachineValue(u"SOFTWARE\\Tavrin\\ZOLTV\\Path", nullptr, REG_SZ, p.installDir.c_str(),
                  static_cast<DWORD>((p.installDir.size() + 1) * sizeof(char16_t)));
  BYTE id[4];
  std::memcpy(id, &p.firstInstId, sizeof(id));
  SetMachineValue(u"SOFTWARE\\Tavrin\\ZOLTV\\InstallInfo", u"FirstInstID", REG_DWORD, id, sizeof(id));
  if (p.nlsSwitch) {
    constexpr char16_t kOn[] = u"1";
    SetMachineValue(u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\NLS", nullptr, REG_SZ, kOn, sizeof(kOn));
  }
  if (p.batteryLifeCapable) {
    const DWORD capable = 1;
    BYTE data[4];
    std::memcpy(data, &capable, sizeof(data));
    SetMachineValue(u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife", u"IsCapable", REG_DWORD, data, sizeof(data));
  }
}

// What belongs to the hardware and the maker's components, not to the
// registry: this is also what loading a saved machine brings back.
// The system's identity comes first: on a 32-bit system the registry has one
// view, so the product's keys land where that system keeps them.
void SetSystemIdentity(const Profile& p) {
  emu::sysinfo::SetLanguages(p.systemLanguage, p.systemLanguage);
  emu::sysinfo::Processor processor;
  processor.architecture = p.nativeX64 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
  emu::sysinfo::SetProcessor(processor);
  emu::sysinfo::Version version;
  version.major = p.osMajorVersion;
  version.minor = p.osMinorVersion;
  version.build = p.osBuildNumber;
  emu::sysinfo::SetVersion(version);
}

// Shared by Install, which passes Files::Put, and LoadState, which passes Files::Keep.
void Attach(const Profile& p, Files files) {
  SetSystemIdentity(p);
  InstallLanguageLibrary(p, files);
  InstallBackgroundLibrary(p, files);
  InstallBatteryPack(p.batteries);
  InstallRundll32();
  InstallFirmwareLibrary(p.firmware, p.installDir, files);
  InstallThermalLibrary(p.thermalLibrary, p.installDir, files);
  InstallProcessorSpeedLibrary(p.processorSpeed, files);
  InstallGpuLibrary(p.gpuLibrary, files);
  InstallShockSensor(p.shockSensor, files);
  InstallDisplay(p.display);
  InstallKernelDriver(p.kernelDriver);
  InstallLcdDriver(p.lcdDriver);
  InstallDbcService(p.dbcService);
  InstallBackgroundWindow(p.backgroundWindow);
  InstallOpticalDrives(p.opticalDrives);
  InstallStorageWmiClasses();
  InstallBrightnessWmiClasses(p.wmiBrightness, p.firmware);
  InstallIntelGraphicsServer(p.intelGraphics);
  InstallAudioEndpoint(p.audio);
  InstallRadioTool(p.radioTool, files);
  InstallDesktop(p.desktop, p.installDir, files);
  InstallSwitchableGraphicsLibrary(p.switchableGraphics, files);
  InstallLightSensor(p.lightSensor);
  // The profile is recorded last, so an installer that throws leaves the earlier value in place.
  // Taking the lock only now lets the installers run without it.
  std::lock_guard<std::mutex> guard(g_lock);
  g_installed = p;
}

void SaveState(const std::filesystem::path& dir) {
  std::lock_guard<std::mutex> guard(g_lock);
  // With nothing installed no file is written, and LoadState accepts a missing file.
  if (!g_installed) return;
  const auto file = dir / kStateFile;
  std::ofstream out(file, std::ios::trunc);
  out << ToText(*g_installed) << "\n" << kStateSection << "\n";
  // The getters run while g_lock is held, so none of them may call InstalledProfile: the mutex is
  // not recursive and the call would deadlock.
  for (const StateKey& key : StateKeys()) out << key.key << " = " << key.get() << "\n";
  // Closing flushes the buffer, so a write that fails only at that point still shows in fail().
  out.close();
  if (out.fail()) throw std::runtime_error("notebook: cannot write " + file.string());
}

// The saved state, line by line, so that an error names its line.
class StateText {
 public:
  explicit StateText(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file_.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file_.string());
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) lines_.push_back(line);
    // SaveState ends each line with a newline, so a last line without one is a sign of a cut file.
    // An empty file passes here and fails in StateSection.
    if (!text.str().empty() && text.str().back() != '\n') Fail(lines_.size(), "the file ends inside a line (cut short?)");
  }

  size_t Size() const { return lines_.size(); }
  const std::string& Line(size_t index) const { return lines_[index]; }

  // Where the components' state begins; the profile lies before it.
  size_t StateSection() const {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (TrimBlanks(lines_[i]) == kStateSection) return i;
    Fail(0, std::string("no ") + kStateSection + " section (cut short?)");
  }

  // The index counts from 1, and 0 stands for the file as a whole; callers with a position from 0
  // add 1.
  [[noreturn]] void Fail(size_t index, const std::string& message) const {
    throw std::runtime_error(file_.string() + (index ? " line " + std::to_string(index) : std::string()) + ": " +
                             message);
  }

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
};

// The whole file is checked: each profile line on its own, then every
// component key exactly once. A key left out is not taken for its default:
// the file was written whole, so a missing line means a damaged file.
void LoadState(const std::filesystem::path& dir) {
  const auto file = dir / kStateFile;
  std::error_code error;
  // If the check itself fails, the code goes on, so that opening the file reports the problem.
  if (!std::filesystem::exists(file, error) && !error) return;
  const StateText text(file);
  const size_t section = text.StateSection();
  std::string profile;
  for (size_t i = 0; i < section; ++i) {
    try {
      // Parsed only to tie an error to its line; the result is dropped, and the joined text is
      // parsed again below.
      FromText(text.Line(i));
    } catch (const std::runtime_error& e) {
      text.Fail(i + 1, e.what());
    }
    profile += text.Line(i) + "\n";
  }
  // Must come before the state lines, because installing registers keys that those lines set. The
  // light sensor, for example, registers "light.lux" with the profile's level, and the saved line
  // then replaces it.
  Attach(FromText(profile), Files::Keep);
  std::set<std::string> seen;
  for (size_t i = section + 1; i < text.Size(); ++i) {
    std::optional<std::pair<std::string, std::string>> entry;
    try {
      entry = ParseKeyValueLine(text.Line(i));
    } catch (const std::runtime_error& e) {
      text.Fail(i + 1, e.what());
    }
    if (!entry) continue;
    if (!seen.insert(entry->first).second) text.Fail(i + 1, "key '" + entry->first + "' given twice");
    std::string refused;
    if (!SetStateKey(entry->first, entry->second, refused)) text.Fail(i + 1, refused);
  }
  // Checks against the keys registered now, so the file must cover each component that the profile
  // installed.
  for (const StateKey& key : StateKeys())
    if (!seen.count(key.key)) text.Fail(0, "no line for key '" + key.key + "' (cut short?)");
}

void ResetState() {
  ResetBackgroundLibrary();
  std::lock_guard<std::mutex> guard(g_lock);
  g_installed.reset();
}

// Runs during static initialization, which registers the area without a call from elsewhere; the
// constant exists only for that effect.
[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook", 50, ResetState, SaveState, LoadState});
  return true;
}();

// The operating system's own key, in the native view.
void WriteSetupState(const Profile& p) {
  // An empty state leaves the value unwritten. The final 0 below replaces the default 32-bit view.
  if (p.setupImageState.empty()) return;
  SetMachineValue(u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State", u"ImageState", REG_SZ,
                  p.setupImageState.c_str(), static_cast<DWORD>((p.setupImageState.size() + 1) * sizeof(char16_t)),
                  0);
}

}  // namespace

void Install(const Profile& profile) {
  // Attach sets the identity again with the same values; this early call is for the registry
  // writes that follow.
  SetSystemIdentity(profile);
  WriteProductKeys(profile);
  WriteSetupState(profile);
  emu::power::InstallDefaultSchemes();
  emu::powrprof::InstallSettingCatalog();
  StoreImageSchemeValues();
  if (profile.processorSettingsHidden) HideProcessorSettings();
  InstallPowerService(profile.powerService);
  InstallLidBeep(profile.lidBeep, profile.installDir);
  // Comes last, so the profile counts as installed only after the registry and power steps have
  // gone through.
  Attach(profile, Files::Put);
}

// Returns a copy made under the lock, which later installs do not change; it is empty before the
// first install and after a reset.
std::optional<Profile> InstalledProfile() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_installed;
}

}  // namespace notebook
