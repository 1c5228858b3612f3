#include "notebook.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/sysinfo.h"
#include "key_value_text.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

constexpr char kStateFile[] = "notebook.txt";
// Separates the profile from the components' state in the saved file.
constexpr char kStateSection[] = "[state]";

std::mutex g_lock;
std::optional<Profile> g_installed;

void SetMachineValue(LPCWSTR subKey, LPCWSTR valueName, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_WOW64_32KEY,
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
}

// What belongs to the hardware and the maker's components, not to the
// registry: this is also what loading a saved machine brings back.
void Attach(const Profile& p, Files files) {
  emu::sysinfo::SetLanguages(p.systemLanguage, p.systemLanguage);
  emu::sysinfo::Processor processor;
  processor.architecture = p.nativeX64 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
  emu::sysinfo::SetProcessor(processor);
  emu::sysinfo::Version version;
  version.major = p.osMajorVersion;
  version.minor = p.osMinorVersion;
  version.build = p.osBuildNumber;
  emu::sysinfo::SetVersion(version);
  InstallLanguageLibrary(p, files);
  InstallBackgroundLibrary(p, files);
  InstallBatteryPack(p.batteries);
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
  std::lock_guard<std::mutex> guard(g_lock);
  g_installed = p;
}

void ApplyStateLine(const std::string& line) {
  const auto entry = ParseKeyValueLine(line);
  if (!entry) return;
  std::string error;
  if (!SetStateKey(entry->first, entry->second, error)) {
    throw std::runtime_error("notebook state: " + error + " in line: " + line);
  }
}

void SaveState(const std::filesystem::path& dir) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_installed) return;
  std::ofstream out(dir / kStateFile, std::ios::trunc);
  out << ToText(*g_installed) << "\n" << kStateSection << "\n";
  for (const StateKey& key : StateKeys()) out << key.key << " = " << key.get() << "\n";
  if (!out) throw std::runtime_error("notebook: cannot write " + (dir / kStateFile).string());
}

void LoadState(const std::filesystem::path& dir) {
  std::ifstream in(dir / kStateFile);
  if (!in) return;
  std::ostringstream profile;
  std::vector<std::string> state;
  bool inState = false;
  for (std::string line; std::getline(in, line);) {
    if (line == kStateSection) {
      inState = true;
    } else if (inState) {
      state.push_back(line);
    } else {
      profile << line << "\n";
    }
  }
  Attach(FromText(profile.str()), Files::Keep);
  for (const std::string& line : state) ApplyStateLine(line);
}

void ResetState() {
  ResetBackgroundLibrary();
  std::lock_guard<std::mutex> guard(g_lock);
  g_installed.reset();
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook", 50, ResetState, SaveState, LoadState});
  return true;
}();

}  // namespace

void Install(const Profile& profile) {
  WriteProductKeys(profile);
  emu::power::InstallDefaultSchemes();
  emu::powrprof::InstallSettingCatalog();
  InstallPowerService(profile.powerService);
  InstallLidBeep(profile.lidBeep, profile.installDir);
  Attach(profile, Files::Put);
}

std::optional<Profile> InstalledProfile() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_installed;
}

}  // namespace notebook
