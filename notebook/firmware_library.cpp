/*
 * Emulates the firmware-interface library: its exports read and change one shared configuration
 * and state, both held with the injected failures and call counts in a single locked object. An
 * export goes through Run, which locks, counts, answers an injected failure or else runs the body;
 * RunOnRecord and RunOnOutputs add the null checks. InstallFirmwareLibrary fills the shared
 * object, writes the library's file if asked, and registers the exports and the state keys. Those
 * keys and the Get and Set functions reach the same state from outside the exports, under the same
 * lock.
 */
#include "firmware_library.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "emu/loader.h"
#include "firmware_battery_exports.h"
#include "emu/machine.h"
#include "library_component.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

// Failures still to be answered for one export. The entry stays in the map after count reaches 0
// and then has no effect.
struct Injected {
  unsigned count = 0;
  DWORD status = 0;
};

// The lock guards all the other members; code that touches them takes it first.
struct Firmware {
  std::mutex lock;
  FirmwareConfig config;
  FirmwareState state;
  std::map<std::string, Injected> failures;
  std::map<std::string, unsigned> calls;
};

Firmware& TheFirmware() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Firmware& firmware = *new Firmware;
  return firmware;
}

// Record fields, little-endian at byte offsets; the keyboard records are packed.
void PutDword(BYTE* record, size_t offset, DWORD value) { std::memcpy(record + offset, &value, sizeof(value)); }
void PutWord(BYTE* record, size_t offset, WORD value) { std::memcpy(record + offset, &value, sizeof(value)); }
// Fields sit at offsets such as 1, 5, 18 and 50, which are not multiples of four, so values are
// copied bytewise and not read through a DWORD pointer.
DWORD GetDword(const BYTE* record, size_t offset) {
  DWORD value;
  std::memcpy(&value, record + offset, sizeof(value));
  return value;
}
WORD GetWord(const BYTE* record, size_t offset) {
  WORD value;
  std::memcpy(&value, record + offset, sizeof(value));
  return value;
}

// Every export runs its body under the firmware's lock, after counting the
// call and answering a failure a test has put in its way.
template <class Body>
DWORD Run(const char* exportName, Body body) {
  Firmware& f = TheFirmware();
  // The mutex is not recursive: a body that calls another export or GetFirmwareState would lock it
  // a second time on the same thread. Bodies therefore work on the config and state passed to
  // them.
  std::lock_guard<std::mutex> guard(f.lock);
  ++f.calls[exportName];
  auto failure = f.failures.find(exportName);
  if (failure != f.failures.end() && failure->second.count > 0) {
    // With a count of 2, the next two calls return the status without running the body, and the
    // third runs normally.
    --failure->second.count;
    return failure->second.status;
  }
  return body(f.config, f.state);
}

template <class Body>
DWORD RunOnRecord(const char* exportName, BYTE* record, Body body) {
  // The null check sits inside Run, so a call with a null record is still counted and an injected
  // failure takes precedence over the bad-value answer.
  return Run(exportName, [&](FirmwareConfig& config, FirmwareState& state) -> DWORD {
    return record != nullptr ? body(record, config, state) : kFirmwareBadValue;
  });
}

DWORD Flag(bool on) { return on ? 1 : 0; }

DWORD SM_GetLCDBrightnessStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    PutDword(r, 8, Flag(c.brightnessControl));
    PutWord(r, 12, c.highestBrightness);
    PutWord(r, 14, s.brightness);
    return 0;
  });
}

DWORD SM_SetLCDBrightnessStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    const WORD level = GetWord(r, 14);
    // With the default highest level of 7, a 7 is stored and an 8 is refused with the old level
    // kept. The level is at offset 14 in both the get and the set, so a fetched record can be
    // edited and sent back.
    if (level > c.highestBrightness) return kFirmwareBadValue;
    s.brightness = level;
    return 0;
  });
}

DWORD SM_GetSoundStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    PutDword(r, 18, Flag(s.sound));
    PutDword(r, 50, Flag(c.lidBeepCapable));
    // Reported as on only if the notebook can beep at all; the state may hold true while the
    // config says the feature is absent.
    PutDword(r, 54, Flag(c.lidBeepCapable && s.lidBeep));
    return 0;
  });
}

DWORD SM_GetFANControlStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    // Nothing is written on this path, so the caller has to pass a zeroed record for that field to
    // read 0.
    if (!c.fanControl) return 0;  // the record's first field says there is no fan control
    PutDword(r, 0, 1);
    // The three capability flags land at offsets 4, 8 and 12 and end just before the mode at 16; a
    // fourth would overlap it.
    for (size_t i = 0; i < c.fanCapabilities.size(); ++i) PutDword(r, 4 + 4 * i, Flag(c.fanCapabilities[i]));
    PutWord(r, 16, s.fanMode);
    return 0;
  });
}

DWORD SM_SetFANControlStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    if (!c.fanControl) return kFirmwareNotSupported;
    const WORD mode = GetWord(r, 16);
    // Modes 0, 1 and 2 exist; this bound and the one of the "firmware.fan_mode" key have to change
    // together.
    if (mode > 2) return kFirmwareBadValue;
    s.fanMode = mode;
    return 0;
  });
}

DWORD SM_GetCPUPerfControlStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    // As with the fan, the record stays untouched without the feature and the call still succeeds,
    // so the caller must have zeroed it.
    if (!c.cpuPerfControl) return 0;
    PutDword(r, 0, 1);
    PutDword(r, 8, Flag(s.cpuPerfEnabled));
    PutWord(r, 14, s.cpuPerfMode);
    return 0;
  });
}

DWORD SM_SetCPUPerfControlStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    if (!c.cpuPerfControl) return kFirmwareNotSupported;
    const WORD mode = GetWord(r, 14);
    // The mode is checked before either field is stored, so a refused record changes neither the
    // mode nor the enabled flag.
    if (mode > 3) return kFirmwareBadValue;
    s.cpuPerfEnabled = GetDword(r, 8) != 0;
    s.cpuPerfMode = mode;
    return 0;
  });
}

DWORD SM_GetDockingOption(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig&, FirmwareState& s) -> DWORD {
    PutDword(r, 24, Flag(s.docking));
    return 0;
  });
}

DWORD SM_GetCPUPowerSavingOption(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig&, FirmwareState& s) -> DWORD {
    PutDword(r, 16, Flag(s.cpuPowerSaving));
    return 0;
  });
}

DWORD SM_GetPCIBusPowerSavingOption(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    // The option comes from the running state, while the value at offset 8 is fixed by the config.
    PutDword(r, 0, Flag(s.pciBusPowerSaving));
    PutDword(r, 8, c.pciBusPowerSavingValue);
    return 0;
  });
}

// Shared layout of the two keyboard gets: the same capability flag in two adjacent packed DWORDs,
// at 1 and 5, and the level as a single byte at 13. The other bytes keep what the caller put
// there.
void PutKeyboardRecord(BYTE* record, bool controllable, BYTE state) {
  PutDword(record, 1, Flag(controllable));
  PutDword(record, 5, Flag(controllable));
  record[13] = state;
}

DWORD SM_GetKeyboardLightControl(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    PutKeyboardRecord(r, c.keyboardLightControl, s.keyboardLight);
    return 0;
  });
}

DWORD SM_GetKeyboardBacklightControl(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    PutKeyboardRecord(r, c.keyboardBacklightControl, s.keyboardBacklight);
    return 0;
  });
}

// The keyboard sets: a 16-byte record whose first byte is the backlight
// level, the rest zero; the light's 4-byte record holds 0 (off) or 1 (on).
DWORD SM_SetKeyboardBacklightControl(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    if (!c.keyboardBacklightControl) return kFirmwareNotSupported;
    // The set record differs from the one the get fills, which has the level at 13. Passing a
    // fetched record with a nonzero level straight back is refused here, since byte 13 must be
    // zero.
    for (size_t i = 1; i < 16; ++i)
      if (r[i] != 0) return kFirmwareBadValue;
    if (r[0] > c.highestKeyboardBacklight) return kFirmwareBadValue;
    s.keyboardBacklight = r[0];
    return 0;
  });
}

DWORD SM_SetKeyboardLightStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    if (!c.keyboardLightControl) return kFirmwareNotSupported;
    // Reads a whole DWORD at offset 0, so stray bits in its upper bytes are refused too and do not
    // vanish in the cast to a byte.
    const DWORD on = GetDword(r, 0);
    if (on > 1) return kFirmwareBadValue;
    s.keyboardLight = static_cast<BYTE>(on);
    return 0;
  });
}

DWORD SM_GetAirplaneModeStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    // The airplane state is reported whether or not it can be switched; only the set depends on
    // this flag.
    PutDword(r, 0, Flag(c.airplaneSwitchable));
    PutDword(r, 4, Flag(s.airplane));
    return 0;
  });
}

DWORD SM_SetAirplaneModeStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState& s) -> DWORD {
    if (!c.airplaneSwitchable) return kFirmwareNotSupported;
    const DWORD on = GetDword(r, 4);
    if (on > 1) return kFirmwareBadValue;
    s.airplane = on == 1;
    return 0;
  });
}

// The processor's generation and frequency ratios: u32 outputs, no record.
template <class Body>
DWORD RunOnOutputs(const char* exportName, std::initializer_list<DWORD*> outputs, Body body) {
  return Run(exportName, [&](FirmwareConfig& config, FirmwareState& state) -> DWORD {
    // All pointers are checked before the body writes through any of them. If lfm is valid and hfm
    // is null, the call answers bad value and *lfm keeps its old content.
    for (DWORD* output : outputs) {
      if (output == nullptr) return kFirmwareBadValue;
    }
    body(config, state);
    return 0;
  });
}

DWORD SM_GetIntelCpuArchitecture(DWORD* architecture) {
  // Capturing the caller's pointer by reference is fine because Run calls the body before this
  // function returns.
  return RunOnOutputs(__func__, {architecture},
                      [&](FirmwareConfig& c, FirmwareState&) { *architecture = c.cpuArchitecture; });
}

DWORD SM_GetLFMAndHFMRatioOfCpuFrequency(DWORD* lfm, DWORD* hfm) {
  return RunOnOutputs(__func__, {lfm, hfm}, [&](FirmwareConfig& c, FirmwareState&) {
    *lfm = c.lfmRatio;
    *hfm = c.hfmRatio;
  });
}

DWORD SM_GetMaxTurboRatioOfCpuFrequency(DWORD* ratio) {
  return RunOnOutputs(__func__, {ratio}, [&](FirmwareConfig& c, FirmwareState&) { *ratio = c.maxTurboRatio; });
}

DWORD SM_GetRP0AndRP1OfGpuFrequency(DWORD* rp0, DWORD* rp1) {
  return RunOnOutputs(__func__, {rp0, rp1}, [&](FirmwareConfig& c, FirmwareState&) {
    *rp0 = c.gpuRp0;
    *rp1 = c.gpuRp1;
  });
}

DWORD SM_GetCurrentRatioOfCpuFrequency(DWORD* ratio) {
  // The current ratios come from the state, so they follow the "firmware.cpu_ratio" and
  // "firmware.gpu_ratio" keys, unlike the limits above, which come from the config.
  return RunOnOutputs(__func__, {ratio}, [&](FirmwareConfig&, FirmwareState& s) { *ratio = s.cpuRatio; });
}

DWORD SM_GetCurrentRatioOfGpuFrequency(DWORD* ratio) {
  return RunOnOutputs(__func__, {ratio}, [&](FirmwareConfig&, FirmwareState& s) { *ratio = s.gpuRatio; });
}

// The caller's buffer must hold this many bytes; the call receives no size to check.
constexpr size_t kConditionBufferSize = 80;

DWORD SM_GetLastConditionData(DWORD index, DWORD selector, char* buffer) {
  // Here 1 means found and 0 means failure, the reverse of the record exports. An injected status
  // is returned unchanged, so imitating a failure takes status 0; the default status of 1 would
  // look like success with the buffer unfilled.
  return Run(__func__, [&](FirmwareConfig& c, FirmwareState&) -> DWORD {
    if (buffer == nullptr) return 0;
    for (const ConditionText& condition : c.conditions) {
      // The first entry matching both numbers wins, so a later duplicate is never reached.
      if (condition.index != index || condition.selector != selector) continue;
      const size_t length = std::min(condition.text.size(), kConditionBufferSize);
      std::memcpy(buffer, condition.text.data(), length);
      // The 13 characters of "2026/10/02 37" get their terminator at index 13, and a text of 79
      // gets it in the last byte. At 80 or more the buffer is full and the caller must not rely on
      // a terminator.
      if (length < kConditionBufferSize) buffer[length] = '\0';
      return 1;
    }
    return 0;
  });
}

DWORD SM_IsUEFI() {
  // The flag itself is returned and not a status, so a test makes this answer "no" by injecting
  // status 0.
  return Run(__func__, [](FirmwareConfig& c, FirmwareState&) -> DWORD { return Flag(c.uefi); });
}

DWORD SM_GetBiosBuildID() {
  return Run(__func__, [](FirmwareConfig& c, FirmwareState&) -> DWORD { return c.biosBuildId; });
}

// The optical drive and the USB ports: only the DWORD at +0 of each record.
DWORD SM_GetCDRomStatus(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig& c, FirmwareState&) -> DWORD {
    PutDword(r, 0, Flag(c.cdRomStatus));
    return 0;
  });
}

DWORD SM_GetUSBPortPowerSetting(BYTE* record) {
  return RunOnRecord(__func__, record, [](BYTE* r, FirmwareConfig&, FirmwareState& s) -> DWORD {
    PutDword(r, 0, Flag(s.usbPortPower));
    return 0;
  });
}

template <class Fn>
void* Export(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// Builds the full export table from the battery exports and the ones here. Each key has to equal
// the function's name, because Run counts calls and looks up failures by __func__.
std::map<std::string, void*> Exports() {
  std::map<std::string, void*> exports = FirmwareBatteryExports();
  // merge keeps the entry already present when a name occurs twice, so a battery export would win
  // over one of the same name here.
  exports.merge(std::map<std::string, void*>{
      {"SM_GetLCDBrightnessStatus", Export(&SM_GetLCDBrightnessStatus)},
      {"SM_SetLCDBrightnessStatus", Export(&SM_SetLCDBrightnessStatus)},
      {"SM_GetSoundStatus", Export(&SM_GetSoundStatus)},
      {"SM_GetFANControlStatus", Export(&SM_GetFANControlStatus)},
      {"SM_SetFANControlStatus", Export(&SM_SetFANControlStatus)},
      {"SM_GetCPUPerfControlStatus", Export(&SM_GetCPUPerfControlStatus)},
      {"SM_SetCPUPerfControlStatus", Export(&SM_SetCPUPerfControlStatus)},
      {"SM_GetDockingOption", Export(&SM_GetDockingOption)},
      {"SM_GetCPUPowerSavingOption", Export(&SM_GetCPUPowerSavingOption)},
      {"SM_GetPCIBusPowerSavingOption", Export(&SM_GetPCIBusPowerSavingOption)},
      {"SM_GetKeyboardLightControl", Export(&SM_GetKeyboardLightControl)},
      {"SM_GetKeyboardBacklightControl", Export(&SM_GetKeyboardBacklightControl)},
      {"SM_SetKeyboardBacklightControl", Export(&SM_SetKeyboardBacklightControl)},
      {"SM_SetKeyboardLightStatus", Export(&SM_SetKeyboardLightStatus)},
      {"SM_GetAirplaneModeStatus", Export(&SM_GetAirplaneModeStatus)},
      {"SM_SetAirplaneModeStatus", Export(&SM_SetAirplaneModeStatus)},
      {"SM_GetLastConditionData", Export(&SM_GetLastConditionData)},
      {"SM_IsUEFI", Export(&SM_IsUEFI)},
      {"SM_GetBiosBuildID", Export(&SM_GetBiosBuildID)},
      {"SM_GetCDRomStatus", Export(&SM_GetCDRomStatus)},
      {"SM_GetUSBPortPowerSetting", Export(&SM_GetUSBPortPowerSetting)},
      {"SM_GetIntelCpuArchitecture", Export(&SM_GetIntelCpuArchitecture)},
      {"SM_GetLFMAndHFMRatioOfCpuFrequency", Export(&SM_GetLFMAndHFMRatioOfCpuFrequency)},
      {"SM_GetMaxTurboRatioOfCpuFrequency", Export(&SM_GetMaxTurboRatioOfCpuFrequency)},
      {"SM_GetRP0AndRP1OfGpuFrequency", Export(&SM_GetRP0AndRP1OfGpuFrequency)},
      {"SM_GetCurrentRatioOfCpuFrequency", Export(&SM_GetCurrentRatioOfCpuFrequency)},
      {"SM_GetCurrentRatioOfGpuFrequency", Export(&SM_GetCurrentRatioOfGpuFrequency)},
  });
  return exports;
}

// A state key over one field of the state, taking decimal values from 0 to the
// highest the config allows.
template <class T>
StateKey NumberKey(std::string key, std::string help, T FirmwareState::*field, unsigned (*highest)(const FirmwareConfig&)) {
  // Serves WORD, BYTE and bool fields alike by going through unsigned. Only the range is checked,
  // not whether the notebook has the feature, so a key can set a state that the matching export
  // would refuse.
  StateKey k;
  k.key = std::move(key);
  k.help = std::move(help);
  k.get = [field] {
    Firmware& f = TheFirmware();
    std::lock_guard<std::mutex> guard(f.lock);
    return std::to_string(static_cast<unsigned>(f.state.*field));
  };
  // The name is copied from k.key because the key parameter was moved from above and can no longer
  // be relied on.
  k.set = [field, highest, name = k.key](const std::string& text, std::string& error) {
    Firmware& f = TheFirmware();
    std::lock_guard<std::mutex> guard(f.lock);
    // The limit is asked for at each write, under the lock, so it follows the config of the latest
    // install and not the one in force when the key was made.
    const unsigned top = highest(f.config);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range is checked on the unsigned value before the cast: 256 narrowed to a BYTE first
    // would pass as 0. Empty text, "-1" and "3x" are refused as well, and the field keeps its
    // value.
    if (ec != std::errc() || end != text.data() + text.size() || value > top) {
      error = name + " takes 0 to " + std::to_string(top) + ", not '" + text + "'";
      return false;
    }
    f.state.*field = static_cast<T>(value);
    return true;
  };
  return k;
}

// The highest value for on/off fields. The limits are plain function pointers, so the lambdas
// passed below must not capture anything.
unsigned One(const FirmwareConfig&) { return 1; }

void RegisterStateKeys() {
  RegisterStateKey(NumberKey("firmware.brightness", "display brightness level, 0 to the highest level",
                             &FirmwareState::brightness,
                             [](const FirmwareConfig& c) -> unsigned { return c.highestBrightness; }));
  RegisterStateKey(NumberKey("firmware.fan_mode", "fan mode, 0 to 2", &FirmwareState::fanMode,
                             [](const FirmwareConfig&) -> unsigned { return 2; }));
  RegisterStateKey(NumberKey("firmware.cpu_perf_mode", "processor-performance mode, 0 to 3",
                             &FirmwareState::cpuPerfMode, [](const FirmwareConfig&) -> unsigned { return 3; }));
  RegisterStateKey(NumberKey("firmware.cpu_perf_enabled", "processor-performance control enabled, 0 or 1",
                             &FirmwareState::cpuPerfEnabled, &One));
  RegisterStateKey(NumberKey("firmware.sound", "sound on, 0 or 1", &FirmwareState::sound, &One));
  RegisterStateKey(NumberKey("firmware.lid_beep", "lid-close beep on, 0 or 1", &FirmwareState::lidBeep, &One));
  RegisterStateKey(NumberKey("firmware.keyboard_light", "keyboard light on, 0 or 1", &FirmwareState::keyboardLight,
                             &One));
  RegisterStateKey(NumberKey("firmware.keyboard_backlight", "keyboard backlight level, 0 to the highest level",
                             &FirmwareState::keyboardBacklight,
                             [](const FirmwareConfig& c) -> unsigned { return c.highestKeyboardBacklight; }));
  RegisterStateKey(NumberKey("firmware.usb_port_power", "USB ports powered while the notebook sleeps, 0 or 1",
                             &FirmwareState::usbPortPower, &One));
  RegisterStateKey(NumberKey("firmware.airplane", "airplane mode on, 0 or 1", &FirmwareState::airplane, &One));
  RegisterStateKey(NumberKey("firmware.docking", "docking option on, 0 or 1", &FirmwareState::docking, &One));
  RegisterStateKey(NumberKey("firmware.cpu_power_saving", "processor power-saving option on, 0 or 1",
                             &FirmwareState::cpuPowerSaving, &One));
  RegisterStateKey(NumberKey("firmware.pci_power_saving", "PCI bus power-saving option on, 0 or 1",
                             &FirmwareState::pciBusPowerSaving, &One));
  // These two limits come from the config, so the ratios a key accepts depend on the processor and
  // graphics limits configured.
  RegisterStateKey(NumberKey("firmware.cpu_ratio", "processor frequency ratio now, 0 to the highest turbo ratio",
                             &FirmwareState::cpuRatio,
                             [](const FirmwareConfig& c) -> unsigned { return c.maxTurboRatio; }));
  RegisterStateKey(NumberKey("firmware.gpu_ratio", "graphics frequency ratio now, 0 to RP0", &FirmwareState::gpuRatio,
                             [](const FirmwareConfig& c) -> unsigned { return c.gpuRp0; }));
}

// Puts the shared object back to its defaults, dropping injected failures and counts. Component
// and state keys are not touched here.
void ResetFirmware() {
  Firmware& f = TheFirmware();
  std::lock_guard<std::mutex> guard(f.lock);
  f.config = FirmwareConfig();
  f.state = FirmwareState();
  f.failures.clear();
  f.calls.clear();
}

// The initializer runs for its side effect during static initialization, registering ResetFirmware
// with the machine; the variable itself is never read.
[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-firmware", 50, ResetFirmware, nullptr, nullptr});
  return true;
}();

}  // namespace

std::u16string FirmwareLibraryPath(const std::u16string& installDir) {
  // Adds the separator itself, so installDir must come without a trailing backslash.
  return installDir + u"\\" + kFirmwareLibraryFile;
}

void InstallFirmwareLibrary(const FirmwareConfig& config, const std::u16string& installDir, Files files) {
  // Leaves the shared config and state as they were, along with any injected failures and counts.
  if (!config.installed) return;
  {
    Firmware& f = TheFirmware();
    std::lock_guard<std::mutex> guard(f.lock);
    f.config = config;
    // The running state is a copy of the config's initial one, so later changes do not alter the
    // config.
    f.state = config.initial;
    f.failures.clear();
    f.calls.clear();
  }
  // The lock is already released here; it covers only the shared object, not the file calls and
  // registrations that follow.
  emu::loader::Component component;
  component.match = FirmwareLibraryPath(installDir);
  component.exports = ExportsWithout(Exports(), config.missingExports);
  // Writing comes before registering, so a failed write throws with neither the component nor the
  // keys registered, although the shared config and state have already been replaced.
  if (files == Files::Put && !PutFile(component.match, "firmware interface\n")) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
  }
  // The component is moved away here; its path must not be used after this line.
  emu::loader::RegisterComponent(std::move(component));
  RegisterStateKeys();
}

DWORD RunFirmwareExport(const char* exportName, const std::function<DWORD()>& body) {
  // The body is not given the config or state, and it cannot fetch them with GetFirmwareState,
  // because Run already holds the lock.
  return Run(exportName, [&](FirmwareConfig&, FirmwareState&) { return body(); });
}

FirmwareState GetFirmwareState() {
  Firmware& f = TheFirmware();
  std::lock_guard<std::mutex> guard(f.lock);
  // Returns a copy made under the lock; changing it has no effect until it is passed to
  // SetFirmwareState.
  return f.state;
}

void SetFirmwareState(const FirmwareState& state) {
  Firmware& f = TheFirmware();
  std::lock_guard<std::mutex> guard(f.lock);
  // Replaces every field without the range checks of the exports and keys, so the caller supplies
  // valid values. Changing one field means get, edit and set; a change made by another thread in
  // between is overwritten.
  f.state = state;
}

void FailFirmwareCalls(const std::string& exportName, unsigned count, DWORD status) {
  Firmware& f = TheFirmware();
  std::lock_guard<std::mutex> guard(f.lock);
  // Replaces what was left of an earlier injection for the same export, so counts do not add up,
  // and a count of 0 cancels it. The name is not checked: a misspelled one matches no call.
  f.failures[exportName] = Injected{count, status};
}

unsigned FirmwareCallCount(const std::string& exportName) {
  Firmware& f = TheFirmware();
  std::lock_guard<std::mutex> guard(f.lock);
  // Calls answered by an injected failure are included. Looking up with find avoids adding an
  // entry for an export that was never called.
  const auto it = f.calls.find(exportName);
  return it != f.calls.end() ? it->second : 0;
}

}  // namespace notebook
