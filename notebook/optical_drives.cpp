/*
 * Keeps one list of drives behind one lock and mirrors each present drive into the emulated
 * machine as a device, a drive letter and a device node. Install, power switching and ejection
 * change a drive's presence through Attach and Detach. Control requests arrive in the handler
 * Attach registers, which copies the drive under the lock and builds the answer after letting go
 * of it. The lock is not recursive, so code that holds it must not call a function here that takes
 * it.
 */
#include "optical_drives.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>

#include "emu/devices.h"
#include "emu/machine.h"
#include "state_keys.h"
#include "win_cfgmgr.h"
#include "windows.h"

namespace notebook {
namespace {

struct Drives {
  std::mutex lock;
  // The default config already contains a drive, so an empty one has to be spelt out; before an
  // install there are no drives.
  OpticalDrivesConfig config{{}, {}, {}};
  std::vector<OpticalDriveState> drives;
  // Same length and order as drives; 0 stands for no node.
  std::vector<DWORD> nodes;  // each drive's device node while it is present
};

Drives& drives() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Drives& d = *new Drives;
  return d;
}

// Runs during static initialisation. The reset reaches its state through drives(), which builds it
// on first use, so no initialisation order is relied on.
[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea({.name = "notebook-optical-drives", .rank = 50, .reset = [] {
                       Drives& d = drives();
                       std::lock_guard guard(d.lock);
                       d.config = OpticalDrivesConfig{{}, {}, {}};
                       d.drives.clear();
                       d.nodes.clear();
                     }});
  return true;
}();

std::u16string DeviceName(char16_t letter) { return std::u16string(1, letter) + u":"; }

void PutBigEndian16(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value >> 8);
  at[1] = static_cast<BYTE>(value);
}

// The configuration header (data length, current profile) and the profile
// list feature with one 4-byte descriptor per profile, cut to the caller's buffer.
emu::devices::ControlAnswer Configuration(const OpticalDrive& drive, std::span<const BYTE> input,
                                          std::span<BYTE> output) {
  if (input.size() < sizeof(GET_CONFIGURATION_IOCTL_INPUT)) return {ERROR_INVALID_PARAMETER, 0};
  DWORD feature = 0;
  std::memcpy(&feature, input.data(), sizeof(feature));
  if (feature != FeatureProfileList) return {ERROR_INVALID_PARAMETER, 0};
  // Eight header bytes, four for the feature, then four per profile. The five default profiles
  // make 32 bytes, with a data length of 28 and a feature length of 20. The feature number in
  // bytes 8 and 9 stays 0, which is the profile list's number.
  std::vector<BYTE> answer(12 + 4 * drive.profiles.size(), 0);
  // The data length does not count its own four bytes.
  const DWORD dataLength = static_cast<DWORD>(answer.size() - 4);
  answer[0] = static_cast<BYTE>(dataLength >> 24);
  answer[1] = static_cast<BYTE>(dataLength >> 16);
  answer[2] = static_cast<BYTE>(dataLength >> 8);
  answer[3] = static_cast<BYTE>(dataLength);
  // The current profile is 0 without a medium; with one it is the first profile listed, 0x10 for
  // the default drive.
  PutBigEndian16(&answer[6], drive.mediumLoaded && !drive.profiles.empty() ? drive.profiles.front() : 0);
  answer[10] = 0x03;  // persistent, current
  // This length is a single byte, enough for 63 profiles (252).
  answer[11] = static_cast<BYTE>(4 * drive.profiles.size());
  for (size_t i = 0; i < drive.profiles.size(); ++i) PutBigEndian16(&answer[12 + 4 * i], drive.profiles[i]);
  // A short buffer still succeeds: 8 bytes receive just the header, whose data length tells the
  // caller how much there is in full.
  const size_t bytes = std::min(answer.size(), output.size());
  std::copy_n(answer.begin(), bytes, output.begin());
  return {ERROR_SUCCESS, static_cast<DWORD>(bytes)};
}

// Hands out a copy, so the caller can go on using the drive after the lock is released.
std::optional<OpticalDrive> PresentDrive(char16_t letter) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  for (const OpticalDriveState& s : d.drives) {
    if (s.drive.letter == letter && s.present) return s.drive;
  }
  return std::nullopt;
}

void Eject(char16_t letter);

// Must hold the lock.
void Attach(Drives& d, size_t index) {
  const OpticalDrive& drive = d.drives[index].drive;
  const char16_t letter = drive.letter;
  // The handler captures the letter rather than an index or reference, since an install replaces
  // the list. It looks the drive up on each request, so a medium change shows in the next answer
  // and an absent drive answers as not connected.
  emu::devices::RegisterDevice(DeviceName(letter), [letter](DWORD code, std::span<const BYTE> input,
                                                            std::span<BYTE> output) -> emu::devices::ControlAnswer {
    const std::optional<OpticalDrive> present = PresentDrive(letter);
    if (!present) return {ERROR_DEVICE_NOT_CONNECTED, 0};
    if (code != IOCTL_CDROM_GET_CONFIGURATION) return {ERROR_INVALID_FUNCTION, 0};
    return Configuration(*present, input, output);
  });
  emu::devices::SetLogicalDrive(letter, DRIVE_CDROM);
  emu::devices::DeviceNode node{drive.instanceId, GUID_DEVINTERFACE_CDROM, drive.bay};
  // Eject takes the lock, so this callback must run on a thread that does not hold it.
  node.onEjected = [letter] { Eject(letter); };
  d.nodes[index] = emu::devices::AddDeviceNode(std::move(node));
  d.drives[index].present = true;
}

// Must hold the lock. The node is already gone when the drive was ejected.
void Detach(Drives& d, size_t index, bool removeNode) {
  const char16_t letter = d.drives[index].drive.letter;
  emu::devices::RemoveDevice(DeviceName(letter));
  emu::devices::RemoveLogicalDrive(letter);
  if (removeNode && d.nodes[index] != 0) emu::devices::RemoveDeviceNode(d.nodes[index]);
  // Clearing the number keeps a later Detach from removing a node that is no longer this drive's.
  d.nodes[index] = 0;
  d.drives[index].present = false;
}

// The ejected drive stays in the list as absent, which is what lets a later power-on attach it
// again.
void Eject(char16_t letter) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  for (size_t i = 0; i < d.drives.size(); ++i) {
    if (d.drives[i].drive.letter == letter && d.drives[i].present) Detach(d, i, false);
  }
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

void RegisterKeys(const OpticalDrivesConfig& config) {
  RegisterStateKey(StateKey{"optical.powered", "the optical drives are switched on and present (on, off)",
                            [] { return std::string(OpticalDrivesPowered() ? "on" : "off"); },
                            [](const std::string& value, std::string& error) {
                              if (value != "on" && value != "off") {
                                error = "expected on or off, not '" + value + "'";
                                return false;
                              }
                              SetOpticalDrivesPowered(value == "on");
                              return true;
                            }});
  for (const OpticalDrive& drive : config.drives) {
    const char16_t letter = drive.letter;
    // The key carries the letter in lower case: drive D gives "optical.medium_d".
    RegisterStateKey(StateKey{"optical.medium_" + std::string(1, static_cast<char>(Lower(letter))),
                              "a medium is loaded in drive " + std::string(1, static_cast<char>(letter)) +
                                  ": (yes, no)",
                              [letter] {
                                for (const OpticalDriveState& s : CurrentOpticalDrives()) {
                                  if (s.drive.letter == letter) return std::string(s.drive.mediumLoaded ? "yes" : "no");
                                }
                                // Reached when the letter is not in the current list, as after a
                                // reset.
                                return std::string("no");
                              },
                              [letter](const std::string& value, std::string& error) {
                                if (value != "yes" && value != "no") {
                                  error = "expected yes or no, not '" + value + "'";
                                  return false;
                                }
                                SetOpticalMedium(letter, value == "yes");
                                return true;
                              }});
  }
}

}  // namespace

void InstallOpticalDrives(const OpticalDrivesConfig& config) {
  {
    Drives& d = drives();
    std::lock_guard guard(d.lock);
    // The old drives go first, while the lists still hold the letters and node numbers Detach
    // needs.
    for (size_t i = 0; i < d.drives.size(); ++i) {
      if (d.drives[i].present) Detach(d, i, true);
    }
    d.config = config;
    d.drives.clear();
    // Entered as absent; Attach marks each one present once it is registered.
    for (const OpticalDrive& drive : config.drives) d.drives.push_back({drive, false});
    // Must have its full size before the loop below, because Attach writes to nodes[index].
    d.nodes.assign(d.drives.size(), 0);
    for (size_t i = 0; i < d.drives.size(); ++i) Attach(d, i);
  }
  // Done after the lock is released, since the keys' callbacks take it themselves.
  RegisterKeys(config);
}

std::vector<OpticalDriveState> CurrentOpticalDrives() {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  return d.drives;
}

// The config as it was installed; a medium loaded or removed since then shows in
// CurrentOpticalDrives instead.
OpticalDrivesConfig InstalledOpticalDrivesConfig() {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  return d.config;
}

bool OpticalDrivesPowered() {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  return std::any_of(d.drives.begin(), d.drives.end(), [](const OpticalDriveState& s) { return s.present; });
}

// Touches just the drives whose presence has to change, so repeating a call does nothing more. A
// drive's entry outlives the switch-off, and its medium is still loaded when the power returns.
void SetOpticalDrivesPowered(bool on) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  for (size_t i = 0; i < d.drives.size(); ++i) {
    if (on && !d.drives[i].present) Attach(d, i);
    if (!on && d.drives[i].present) Detach(d, i, true);
  }
}

// Works on an absent drive too, which then comes back with the new medium state; an unknown letter
// changes nothing.
void SetOpticalMedium(char16_t letter, bool loaded) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  for (OpticalDriveState& s : d.drives) {
    if (s.drive.letter == letter) s.drive.mediumLoaded = loaded;
  }
}

}  // namespace notebook
