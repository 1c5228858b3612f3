/*
 * Exercises the simulated kernel driver through its device, sending 4-byte request words and
 * checking the 4-byte answers. Send opens, asks and closes for each request, so what carries over
 * from one request to the next is the driver state and not the handle. Word wraps Send for
 * requests that must succeed, while refusals are read from Send directly. Each test installs a
 * configuration first, and state changed by request, by state key or by SetKernelDriverState must
 * show up in the other views.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "emu/devices.h"
#include "notebook/kernel_driver.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

// The input word picks a sub-query: the tests get answers for 0, 1, 2 and 4, while 3 is refused.
constexpr DWORD kFanControlQuery = 0x2224A8;
// Input 0 reads the flags. With 0x40000 set, the low byte is a pair to probe.
constexpr DWORD kSpeedFlags = 0x2224AC;
constexpr DWORD kFanControlSet = 0x2224B0;
constexpr DWORD kC4Query = 0x222558;
constexpr DWORD kC4Set = 0x22255C;
// Bit 16 of the input asks for a read and bit 24 for a write. A word with neither is refused.
constexpr DWORD kDeviceSwitches = 0x2225B4;
constexpr DWORD kSmartConnect = 0x222670;
constexpr DWORD kFlashStandbyQuery = 0x222678;
constexpr DWORD kFlashStandbySet = 0x22267C;

// error keeps its 0 unless the open or the request failed.
struct Exchange {
  BOOL ok = FALSE;
  DWORD error = 0;
  DWORD bytes = 0;
  DWORD word = 0;
};

// One request on a fresh handle, with buffers of the given sizes.
Exchange Send(DWORD code, DWORD input, DWORD inSize = 4, DWORD outSize = 4) {
  Exchange result;
  HANDLE device = CreateFileW(u"\\\\.\\KorrZtDrv", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    result.error = GetLastError();
    return result;
  }
  // Both buffers hold 8 bytes, so a test can claim sizes of 2 or 8 in place of the proper 4. Sizes
  // above 8 must not be passed.
  BYTE in[8] = {};
  std::memcpy(in, &input, sizeof(input));
  BYTE out[8] = {};
  result.ok = DeviceIoControl(device, code, in, inSize, out, outSize, &result.bytes, nullptr);
  // Read before CloseHandle, which could replace the thread's last error.
  if (!result.ok) result.error = GetLastError();
  std::memcpy(&result.word, out, sizeof(result.word));
  CloseHandle(device);
  return result;
}

// Sends a request that must succeed with exactly 4 bytes returned. Set requests go through it too,
// with the answer ignored.
DWORD Word(DWORD code, DWORD input) {
  const Exchange e = Send(code, input);
  EXPECT_TRUE(e.ok) << std::hex << code << " " << input << " error " << std::dec << e.error;
  EXPECT_EQ(e.bytes, 4u);
  return e.word;
}

// An empty optional means that no such key exists, which differs from a key showing empty text.
std::optional<std::string> Key(const std::string& name) {
  for (const auto& key : notebook::StateKeys()) {
    if (key.key == name) return key.get();
  }
  return std::nullopt;
}

TEST(KernelDriverDevice, AbsentDriverDoesNotOpen) {
  notebook::KernelDriverConfig config;
  config.present = false;
  notebook::InstallKernelDriver(config);
  EXPECT_EQ(Send(kC4Query, 0).error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(Key("kernel.c4"));
}

struct RefusalCase {
  const char* name;
  DWORD code, input, inSize, outSize, error;
};

TEST(KernelDriverDevice, RefusesMalformedRequests) {
  notebook::InstallKernelDriver({});
  const RefusalCase cases[] = {
      {"unknown code", 0x222600, 0, 4, 4, ERROR_INVALID_FUNCTION},
      {"short input", kC4Query, 0, 2, 4, ERROR_INVALID_PARAMETER},
      {"long input", kC4Query, 0, 8, 4, ERROR_INVALID_PARAMETER},
      {"short output", kC4Query, 0, 4, 2, ERROR_INSUFFICIENT_BUFFER},
      {"unknown sub-query", kFanControlQuery, 3, 4, 4, ERROR_INVALID_PARAMETER},
      {"C4 word other than 3 or 4", kC4Set, 1, 4, 4, ERROR_INVALID_PARAMETER},
      {"switch word without read or write", kDeviceSwitches, 0, 4, 4, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    const Exchange e = Send(c.code, c.input, c.inSize, c.outSize);
    EXPECT_FALSE(e.ok) << c.name;
    EXPECT_EQ(e.error, c.error) << c.name;
    EXPECT_EQ(e.bytes, 0u) << c.name;
  }
  // 3 is the answer while C4 is off and 4 while it is on, the same two words that the set request
  // takes.
  EXPECT_EQ(Word(kC4Query, 0), 3u) << "a refused set changes nothing";
}

TEST(KernelDriverDevice, PairProbeAnswersWhatTheMachineAccepts) {
  notebook::KernelDriverConfig config;
  // 0x10 and 0x01 each share one digit with both accepted pairs and are still refused, so a pair
  // has to match as a whole.
  config.acceptedPairs = {0x11, 0x00};
  notebook::InstallKernelDriver(config);
  // An accepted probe comes back unchanged. A refused one has 0xFF in its low byte.
  EXPECT_EQ(Word(kSpeedFlags, 0x40011), 0x40011u);
  EXPECT_EQ(Word(kSpeedFlags, 0x40000), 0x40000u);
  EXPECT_EQ(Word(kSpeedFlags, 0x40010) & 0xFF, 0xFFu);
  EXPECT_EQ(Word(kSpeedFlags, 0x40001) & 0xFF, 0xFFu);
}

TEST(KernelDriverDevice, ConfigShapesTheProbeAndFlags) {
  notebook::KernelDriverConfig config;
  config.fanControl = false;
  config.fanModeOption = true;
  config.fanModesA = 3;
  config.fanModesB = 5;
  config.fanSecondOption = true;
  config.turboPresent = false;
  config.speedStateReported = false;
  config.speedFlag28 = true;
  config.smartConnect = false;
  notebook::InstallKernelDriver(config);
  EXPECT_EQ(Word(kFanControlQuery, 0), 2u);
  // fanModesB = 5 sits in bits 20 to 23 and fanModesA = 3 in bits 16 to 19, giving 0x530000.
  EXPECT_EQ(Word(kFanControlQuery, 1), 0x530000u);
  EXPECT_EQ(Word(kFanControlQuery, 4), 1u);
  EXPECT_EQ(Word(kSpeedFlags, 0x40011) & 0xFF, 0xFFu) << "no fan control, no pair";
  // With turbo absent and the speed state not reported, speedFlag28 is the one flag left.
  EXPECT_EQ(Word(kSpeedFlags, 0), 1u << 28);
  EXPECT_EQ(Word(kSmartConnect, 0), 0u);
}

TEST(KernelDriverDevice, SwitchesAndFlashStandbyRefuseWritesWhenAbsent) {
  notebook::KernelDriverConfig config;
  config.switchesPresent = false;
  config.flashStandby = false;
  config.c4Support = 0;
  config.initial.firstSwitch = true;
  notebook::InstallKernelDriver(config);
  // The first switch reads back as bit 17. Bit 11, which marks the switches as present, is missing
  // although the switch itself is on.
  EXPECT_EQ(Word(kDeviceSwitches, 0x10000), 1u << 17) << "no presence bit";
  EXPECT_EQ(Send(kDeviceSwitches, 0x1000000).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(Word(kFlashStandbyQuery, 0), 0u) << "not supported: bit 4 clear";
  EXPECT_EQ(Send(kFlashStandbySet, 1).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  // 4 is a valid C4 word, so the refusal comes from c4Support = 0 and carries a different error
  // than a bad word would.
  EXPECT_EQ(Send(kC4Set, 4).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(KernelDriverDevice, SetRequestsChangeTheState) {
  notebook::InstallKernelDriver({});
  Word(kFanControlSet, 0x51011);
  Word(kC4Set, 4);
  // Bit 4 turns the second switch on. Bit 11 is the presence mark in answers, and writing it does
  // not turn the first switch on.
  Word(kDeviceSwitches, 0x1000000 | (1u << 4) | (1u << 11));
  Word(kFlashStandbySet, 0xFF123401);  // bit 31 lies outside the second parameter

  const notebook::KernelDriverState s = notebook::CurrentKernelDriverState();
  EXPECT_EQ(s.fanControlWord, 0x51011u);
  EXPECT_TRUE(s.c4On);
  EXPECT_FALSE(s.firstSwitch);
  EXPECT_TRUE(s.secondSwitch);
  EXPECT_TRUE(s.flashStandbyEnabled);
  EXPECT_EQ(s.flashStandbyParamA, 0x1234u);
  EXPECT_EQ(s.flashStandbyParamB, 0x7Fu);
  // Built from 0x7F in bits 24 to 30, 0x1234 in bits 8 to 23, bit 4 for supported and bit 0 for
  // enabled: 0x7F123411.
  EXPECT_EQ(Word(kFlashStandbyQuery, 0), 0x7F123411u);
}

TEST(KernelDriverDevice, StateSetThroughTheHeaderShowsInAnswers) {
  notebook::InstallKernelDriver({});
  notebook::KernelDriverState s;
  s.fanControlWord = 0x10110;
  s.firstSwitch = true;
  notebook::SetKernelDriverState(s);
  EXPECT_EQ(Word(kFanControlQuery, 2), 0x10110u);
  // Bit 25 is expected here because the stored fan word 0x10110 has bit 16, the turbo-off mark,
  // set.
  EXPECT_EQ(Word(kSpeedFlags, 0) & (1u << 25), 1u << 25);
  EXPECT_EQ(Word(kDeviceSwitches, 0x10000), (1u << 11) | (1u << 17));
}

// shown is the text the key must give back after the set. Rows that expect a refusal leave it
// null.
struct KeyCase {
  const char* key;
  const char* value;
  const char* shown;
};

TEST(KernelDriverDevice, StateKeysReadAndChangeTheState) {
  notebook::InstallKernelDriver({});
  // The shown text can differ from the one set: 1 reads back as "on", and decimal 300 as "0x012C",
  // in hex with at least four digits.
  const KeyCase cases[] = {
      {"kernel.fan_word", "0x1011", "0x1011"},   {"kernel.turbo", "off", "off"},
      {"kernel.c4", "on", "on"},                 {"kernel.switch_first", "1", "on"},
      {"kernel.switch_second", "on", "on"},      {"kernel.flash_standby", "on", "on"},
      {"kernel.flash_standby_a", "300", "0x012C"}, {"kernel.flash_standby_b", "0x7F", "0x007F"},
  };
  // The rows build on one another in a single installation. The fan word has to be set before
  // turbo goes off, so that 0x1011 gains bit 16 and ends as 0x11011.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(notebook::SetStateKey(c.key, c.value, error)) << c.key << ": " << error;
    EXPECT_EQ(Key(c.key), c.shown) << c.key;
  }
  EXPECT_EQ(Key("kernel.fan_word"), "0x11011") << "turbo off is bit 16 of the fan word";
  EXPECT_EQ(Word(kSpeedFlags, 0) & (1u << 25), 1u << 25);
  EXPECT_EQ(Word(kC4Query, 0), 4u);
  EXPECT_EQ(Word(kDeviceSwitches, 0x10000), (1u << 11) | (1u << 17) | (1u << 4));
  // 300 is 0x012C, so the word is 0x7F, then 0x012C, then 0x11 for supported and enabled.
  EXPECT_EQ(Word(kFlashStandbyQuery, 0), 0x7F012C11u);
}

TEST(KernelDriverDevice, StateKeysRefuseBadValues) {
  notebook::InstallKernelDriver({});
  // 0x80 is one above 0x7F, the largest value that fits the seven bits of the second parameter.
  const KeyCase cases[] = {
      {"kernel.c4", "maybe", nullptr},         {"kernel.flash_standby_b", "0x80", nullptr},
      {"kernel.flash_standby_a", "-1", nullptr}, {"kernel.fan_word", "12x", nullptr},
      {"kernel.fan_word", "", nullptr},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a message left from an earlier refusal cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(notebook::SetStateKey(c.key, c.value, error)) << c.key << " " << c.value;
    EXPECT_FALSE(error.empty());
  }
  const notebook::KernelDriverState s = notebook::CurrentKernelDriverState();
  EXPECT_FALSE(s.c4On);
  EXPECT_EQ(s.flashStandbyParamB, notebook::KernelDriverState{}.flashStandbyParamB);
}

}  // namespace
