/*
 * Emulates a kernel power driver as a device with control codes. A request enters through Control,
 * which hands power figures to their own code and otherwise checks the buffer sizes, unpacks one
 * word and lets Answer pick the reply. What the machine has is read from a fixed config, and what
 * was last set lives in a state guarded by the driver's lock. The "kernel.*" keys and the two
 * state functions work on that same state, so a change made by one route shows in the others.
 */
#include "kernel_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "emu/devices.h"
#include "emu/machine.h"
#include "key_value_text.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

constexpr DWORD kFanControlQuery = 0x2224A8;
constexpr DWORD kSpeedFlags = 0x2224AC;
constexpr DWORD kFanControlSet = 0x2224B0;
constexpr DWORD kPowerCapabilities = 0x222540;
constexpr DWORD kC4Support = 0x222554;
constexpr DWORD kC4Query = 0x222558;
constexpr DWORD kC4Set = 0x22255C;
constexpr DWORD kDriverFlag = 0x22259C;
constexpr DWORD kDeviceSwitches = 0x2225B4;
constexpr DWORD kSmartConnect = 0x222670;
constexpr DWORD kFlashStandbyQuery = 0x222678;
constexpr DWORD kFlashStandbySet = 0x22267C;

constexpr DWORD kC4On = 4;
constexpr DWORD kC4Off = 3;
constexpr DWORD kFanWordTurboOff = 1u << 16;
constexpr DWORD kSwitchRead = 0x10000;
constexpr DWORD kSwitchWrite = 1u << 24;
constexpr DWORD kSwitchPresent = 1u << 11;
constexpr DWORD kSwitchFirst = 1u << 17;
constexpr DWORD kSwitchSecond = 1u << 4;
constexpr DWORD kFlashStandbySupported = 1u << 4;

// The config is const and may be read without the lock; the state may be touched only while
// holding it.
struct Driver {
  explicit Driver(const KernelDriverConfig& c) : config(c), state(c.initial) {}
  const KernelDriverConfig config;
  std::mutex lock;
  KernelDriverState state;
};

// Guards only the g_driver pointer; the contents of the driver have their own lock.
std::mutex g_lock;
std::shared_ptr<Driver> g_driver;

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea({.name = "notebook-kernel-driver", .rank = 50, .reset = [] {
                       std::lock_guard<std::mutex> guard(g_lock);
                       // Drops this reference only. The device handler and the state keys hold
                       // their own, so the object lives until they are gone too.
                       g_driver.reset();
                     }});
  return true;
}();

// Returns a counted copy, so the driver stays valid for the caller even if a reset or a new
// install replaces g_driver meanwhile.
std::shared_ptr<Driver> Installed() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_driver;
}

DWORD Bit(bool on, DWORD mask) { return on ? mask : 0; }

// The answers of one request: an answer word, or the error the driver gives.
struct Reply {
  DWORD error = ERROR_SUCCESS;
  DWORD word = 0;
};
Reply Word(DWORD word) { return {ERROR_SUCCESS, word}; }
Reply Refuse(DWORD error) { return {error, 0}; }

DWORD SwitchWord(const Driver& d) {
  return Bit(d.config.switchesPresent, kSwitchPresent) | Bit(d.state.firstSwitch, kSwitchFirst) |
         Bit(d.state.secondSwitch, kSwitchSecond);
}

DWORD FlashStandbyWord(const Driver& d) {
  if (!d.config.flashStandby) return 0;
  // With the default parameters 0x0E10 and 0x0C and standby enabled this gives 0x0C0E1011: bit 0
  // enabled, bit 4 supported, bits 8-23 the first parameter and bits 24-30 the second. The masks
  // matter because SetKernelDriverState stores parameters unchecked, and an oversized one would
  // spill into neighbouring bits.
  return kFlashStandbySupported | Bit(d.state.flashStandbyEnabled, 1) | ((d.state.flashStandbyParamA & 0xFFFF) << 8) |
         ((d.state.flashStandbyParamB & 0x7F) << 24);
}

Reply FanControlQuery(const Driver& d, DWORD subQuery) {
  const KernelDriverConfig& c = d.config;
  switch (subQuery) {
    case 0:
      return Word(Bit(c.fanControl, 1) | Bit(c.fanModeOption, 2));
    case 1:
      // The default counts 4 and 4 give 0x440000.
      return Word(((c.fanModesA & 0xF) << 16) | ((c.fanModesB & 0xF) << 20));
    case 2:
      return Word(d.state.fanControlWord);
    case 4:
      return Word(Bit(c.fanSecondOption, 1));
    default:
      return Refuse(ERROR_INVALID_PARAMETER);
  }
}

// Input 0 asks the flags; an input with a mode nibble asks whether a pair is usable.
Reply SpeedFlags(const Driver& d, DWORD input) {
  const KernelDriverConfig& c = d.config;
  if ((input & 0xF0000) != 0) {
    const BYTE pair = static_cast<BYTE>(input & 0xFF);
    const bool accepted = c.fanControl && std::find(c.acceptedPairs.begin(), c.acceptedPairs.end(), pair) !=
                                              c.acceptedPairs.end();
    // An accepted pair comes back unchanged; a rejected one has its low byte set to 0xFF. With the
    // default pairs, 0x10011 returns 0x10011 and 0x10022 returns 0x100FF.
    return Word(accepted ? input : (input | 0xFF));
  }
  // Turbo off moves from bit 16 of the fan word to bit 25 here. The default config and state give
  // 0x09000000, and 0x0B000000 once turbo is off.
  return Word(Bit(c.turboPresent, 1u << 24) | Bit(d.state.fanControlWord & kFanWordTurboOff, 1u << 25) |
              Bit(c.speedStateReported, 1u << 27) | Bit(c.speedFlag28, 1u << 28));
}

Reply Answer(Driver& d, DWORD code, DWORD input) {
  // Held for the whole request, so a set and its answer are one step. The helpers called below
  // rely on it and must not lock again, since std::mutex is not recursive.
  std::lock_guard<std::mutex> guard(d.lock);
  KernelDriverState& s = d.state;
  switch (code) {
    case kFanControlQuery:
      return FanControlQuery(d, input);
    case kSpeedFlags:
      return SpeedFlags(d, input);
    case kFanControlSet:
      // The word is stored whole and unchecked, so a caller that changes only the mode pairs must
      // carry the turbo bit along or it is cleared.
      s.fanControlWord = input;
      return Word(input);
    case kPowerCapabilities:
      return Word(d.config.powerCapabilities);
    case kC4Support:
      return Word(d.config.c4Support);
    case kC4Query:
      return Word(s.c4On ? kC4On : kC4Off);
    case kC4Set:
      // Support is tested before the value, so without C4 support even a malformed input gets
      // ERROR_NOT_SUPPORTED.
      if (d.config.c4Support == 0) return Refuse(ERROR_NOT_SUPPORTED);
      if (input != kC4On && input != kC4Off) return Refuse(ERROR_INVALID_PARAMETER);
      s.c4On = input == kC4On;
      return Word(input);
    case kDriverFlag:
      return Word(d.config.driverFlag);
    case kDeviceSwitches:
      // A read must match this word exactly, and it works without the switches too: the present
      // bit is then clear.
      if (input == kSwitchRead) return Word(SwitchWord(d));
      if ((input & kSwitchWrite) == 0) return Refuse(ERROR_INVALID_PARAMETER);
      if (!d.config.switchesPresent) return Refuse(ERROR_NOT_SUPPORTED);
      // One write sets both switches, so a switch whose bit is left out is turned off. Input
      // 0x01020000 turns the first on and the second off, and the answer is 0x20800.
      s.firstSwitch = (input & kSwitchFirst) != 0;
      s.secondSwitch = (input & kSwitchSecond) != 0;
      return Word(SwitchWord(d));
    case kSmartConnect:
      return Word(Bit(d.config.smartConnect, 1));
    case kFlashStandbyQuery:
      return Word(FlashStandbyWord(d));
    case kFlashStandbySet:
      if (!d.config.flashStandby) return Refuse(ERROR_NOT_SUPPORTED);
      // Input 0x0C0E1001 enables standby with parameters 0x0E10 and 0x0C. Bit 31 is dropped by the
      // 7-bit mask.
      s.flashStandbyEnabled = (input & 1) != 0;
      s.flashStandbyParamA = (input >> 8) & 0xFFFF;
      s.flashStandbyParamB = (input >> 24) & 0x7F;
      return Word(FlashStandbyWord(d));
    default:
      return Refuse(ERROR_INVALID_FUNCTION);
  }
}

emu::devices::ControlAnswer Control(Driver& d, DWORD code, std::span<const BYTE> input, std::span<BYTE> output) {
  // The power figures have records of their own sizes.
  if (IsPowerFigureCode(code)) {
    // Takes no lock, since it passes only the const config.
    return AnswerPowerFigures(d.config.powerFigures, d.config.powerCapabilities, code, input, output);
  }
  // The input must be exactly four bytes, while a longer output is accepted and only its first
  // four bytes are written. Both sizes are checked before Answer runs, so a set request with a
  // short output buffer changes nothing.
  if (input.size() != sizeof(DWORD)) return {ERROR_INVALID_PARAMETER, 0};
  if (output.size() < sizeof(DWORD)) return {ERROR_INSUFFICIENT_BUFFER, 0};
  DWORD word = 0;
  std::memcpy(&word, input.data(), sizeof(word));
  const Reply reply = Answer(d, code, word);
  if (reply.error != ERROR_SUCCESS) return {reply.error, 0};
  std::memcpy(output.data(), &reply.word, sizeof(reply.word));
  return {ERROR_SUCCESS, sizeof(DWORD)};
}

std::optional<DWORD> ParseNumber(const std::string& text, DWORD max) {
  const auto value = ParseUnsigned(text, max);
  if (!value) return std::nullopt;
  // The cast loses nothing, because max is itself a DWORD and bounds the value.
  return static_cast<DWORD>(*value);
}

std::optional<bool> ParseSwitch(const std::string& text) {
  if (text == "on" || text == "1") return true;
  if (text == "off" || text == "0") return false;
  return std::nullopt;
}

std::string Hex(DWORD value) {
  char text[16];
  // Pads to at least four digits, so 0x0C prints as 0x000C. The longest result, 0xFFFFFFFF, fits
  // the buffer, and ParseUnsigned reads the form back, so a value that was read can be written
  // again.
  std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(value));
  return text;
}

// A key over one field of the state, read and written under the driver's lock.
template <class Get, class Set>
void RegisterKey(const std::shared_ptr<Driver>& driver, std::string key, std::string help, Get get, Set set) {
  // Both callbacks capture the shared pointer, which keeps the driver alive as long as the key.
  // They run get and set under the lock, so neither may take it or call CurrentKernelDriverState.
  RegisterStateKey(StateKey{
      std::move(key), std::move(help),
      [driver, get] {
        std::lock_guard<std::mutex> guard(driver->lock);
        return get(driver->state);
      },
      [driver, set](const std::string& value, std::string& error) {
        std::lock_guard<std::mutex> guard(driver->lock);
        return set(driver->state, value, error);
      }});
}

void RegisterSwitchKey(const std::shared_ptr<Driver>& driver, std::string key, std::string help,
                       bool KernelDriverState::*field) {
  RegisterKey(
      driver, std::move(key), std::move(help), [field](const KernelDriverState& s) { return s.*field ? "on" : "off"; },
      [field](KernelDriverState& s, const std::string& value, std::string& error) {
        const auto on = ParseSwitch(value);
        if (!on) {
          error = "expected on or off, not '" + value + "'";
          return false;
        }
        // Reached only after a successful parse, so a bad value leaves the field as it was.
        s.*field = *on;
        return true;
      });
}

void RegisterNumberKey(const std::shared_ptr<Driver>& driver, std::string key, std::string help,
                       DWORD KernelDriverState::*field, DWORD max) {
  RegisterKey(
      driver, std::move(key), std::move(help), [field](const KernelDriverState& s) { return Hex(s.*field); },
      [field, max](KernelDriverState& s, const std::string& value, std::string& error) {
        const auto number = ParseNumber(value, max);
        if (!number) {
          error = "expected a number from 0 to " + Hex(max) + ", not '" + value + "'";
          return false;
        }
        s.*field = *number;
        return true;
      });
}

void RegisterKeys(const std::shared_ptr<Driver>& driver) {
  RegisterNumberKey(driver, "kernel.fan_word",
                    "fan-control word: bits 0-7 AC pair, 8-15 DC pair, 16 turbo off (0x0 to 0xFFFFFFFF)",
                    &KernelDriverState::fanControlWord, 0xFFFFFFFF);
  RegisterKey(
      driver, "kernel.turbo", "processor turbo as the driver sets it (on, off)",
      [](const KernelDriverState& s) { return (s.fanControlWord & kFanWordTurboOff) ? "off" : "on"; },
      [](KernelDriverState& s, const std::string& value, std::string& error) {
        const auto on = ParseSwitch(value);
        if (!on) {
          error = "expected on or off, not '" + value + "'";
          return false;
        }
        // Changes bit 16 alone and keeps the mode pairs: off turns 0x0101 into 0x10101. This key
        // and kernel.fan_word share the word, so the later write decides the turbo bit.
        s.fanControlWord = *on ? (s.fanControlWord & ~kFanWordTurboOff) : (s.fanControlWord | kFanWordTurboOff);
        return true;
      });
  RegisterSwitchKey(driver, "kernel.c4", "processor C4 state (on, off)", &KernelDriverState::c4On);
  RegisterSwitchKey(driver, "kernel.switch_first", "first device switch (on, off)", &KernelDriverState::firstSwitch);
  RegisterSwitchKey(driver, "kernel.switch_second", "second device switch (on, off)",
                    &KernelDriverState::secondSwitch);
  RegisterSwitchKey(driver, "kernel.flash_standby", "fast flash standby (on, off)",
                    &KernelDriverState::flashStandbyEnabled);
  RegisterNumberKey(driver, "kernel.flash_standby_a", "first fast-flash-standby parameter (0x0 to 0xFFFF)",
                    &KernelDriverState::flashStandbyParamA, 0xFFFF);
  RegisterNumberKey(driver, "kernel.flash_standby_b", "second fast-flash-standby parameter (0x0 to 0x7F)",
                    &KernelDriverState::flashStandbyParamB, 0x7F);
}

}  // namespace

void InstallKernelDriver(const KernelDriverConfig& config) {
  auto driver = std::make_shared<Driver>(config);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    // Stored before the presence check, so CurrentKernelDriverState returns the config's initial
    // state even when no device is registered.
    g_driver = driver;
  }
  if (!config.present) {
    emu::devices::RemoveDevice(kKernelDriverDevice);
    return;
  }
  emu::devices::RegisterDevice(kKernelDriverDevice,
                               [driver](DWORD code, std::span<const BYTE> input, std::span<BYTE> output) {
                                 return Control(*driver, code, input, output);
                               });
  RegisterKeys(driver);
}

KernelDriverState CurrentKernelDriverState() {
  auto driver = Installed();
  if (!driver) return {};
  std::lock_guard<std::mutex> guard(driver->lock);
  return driver->state;
}

void SetKernelDriverState(const KernelDriverState& state) {
  auto driver = Installed();
  if (!driver) return;
  std::lock_guard<std::mutex> guard(driver->lock);
  // Replaces the whole state without range checks; to change one field, start from
  // CurrentKernelDriverState.
  driver->state = state;
}

}  // namespace notebook
