#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "emu/devices.h"
#include "emu/kernel.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {

constexpr char16_t kDevice[] = u"KorrZtDrv";

// One scripted answer: the error, how many of the word's bytes come back, the word.
struct Reply {
  DWORD error = ERROR_SUCCESS;
  DWORD bytes = 4;
  DWORD word = 0;
};
Reply Ok(DWORD word) { return {ERROR_SUCCESS, 4, word}; }
Reply Short(DWORD word) { return {ERROR_SUCCESS, 2, word}; }
Reply Fails() { return {ERROR_GEN_FAILURE, 0, 0}; }

// A driver that answers (code, input) pairs from a script; anything else is refused.
class ScriptedDriver {
 public:
  void Answer(DWORD code, DWORD input, Reply reply) { script_[{code, input}] = reply; }
  void Install() {
    emu::devices::RegisterDevice(kDevice, [this](DWORD code, std::span<const BYTE> in, std::span<BYTE> out) {
      DWORD input = 0xFFFFFFFF;
      if (in.size() == sizeof(input)) std::memcpy(&input, in.data(), sizeof(input));
      auto it = script_.find({code, input});
      if (it == script_.end()) return emu::devices::ControlAnswer{ERROR_INVALID_FUNCTION, 0};
      const Reply& r = it->second;
      std::memcpy(out.data(), &r.word, std::min<size_t>(r.bytes, out.size()));
      return emu::devices::ControlAnswer{r.error, r.bytes};
    });
  }

 private:
  std::map<std::pair<DWORD, DWORD>, Reply> script_;
};

std::vector<DWORD> LoggedInputs() {
  std::vector<DWORD> inputs;
  for (const auto& call : emu::devices::CallLog()) {
    DWORD word = 0;
    if (call.input.size() == sizeof(word)) std::memcpy(&word, call.input.data(), sizeof(word));
    inputs.push_back(word);
  }
  return inputs;
}

// ---- IoControl --------------------------------------------------------------

struct ExchangeCase {
  const char* name;
  std::optional<Reply> reply;  // nullopt: no device at all
  BOOL result;
  DWORD output;  // the caller starts it at 0xDEADBEEF
};

class KernelDriverExchange : public testing::TestWithParam<ExchangeCase> {};

TEST_P(KernelDriverExchange, OutputCountsOnlyForExactlyFourBytes) {
  const ExchangeCase& c = GetParam();
  const CZoltKorrZtDrv drv;  // built before the driver exists, so its probe sends nothing
  ScriptedDriver driver;
  if (c.reply) {
    driver.Answer(IOCTL_KZT_C4_QUERY, 7, *c.reply);
    driver.Install();
  }
  DWORD out = 0xDEADBEEF;
  EXPECT_EQ(drv.IoControl(IOCTL_KZT_C4_QUERY, 7, &out), c.result);
  EXPECT_EQ(out, c.output);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KernelDriverExchange,
    testing::Values(ExchangeCase{"FourBytes", Ok(0x12345678), TRUE, 0x12345678},
                    ExchangeCase{"ShortSuccessKeepsOutput", Short(0x12345678), TRUE, 0xDEADBEEF},
                    ExchangeCase{"FailureKeepsOutput", Fails(), FALSE, 0xDEADBEEF},
                    ExchangeCase{"PartialAnswerIsAFailure", Reply{ERROR_MORE_DATA, 4, 1}, FALSE, 0xDEADBEEF},
                    ExchangeCase{"MissingDevice", std::nullopt, FALSE, 0xDEADBEEF}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(KernelDriverExchange, SendsOneWordAndAsksForOne) {
  const CZoltKorrZtDrv drv;
  ScriptedDriver driver;
  driver.Answer(IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ, Ok(0x800));
  driver.Install();
  DWORD out = 0;
  ASSERT_TRUE(drv.IoControl(IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ, &out));
  const auto log = emu::devices::CallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].device, kDevice);
  EXPECT_EQ(log[0].code, 0x2225B4u);
  EXPECT_EQ(log[0].input, (std::vector<BYTE>{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(log[0].outputSize, 4u);
}

TEST(KernelDriverExchange, NullOutputOrUnopenableDeviceSendsNothing) {
  const CZoltKorrZtDrv drv;
  ScriptedDriver driver;
  driver.Answer(IOCTL_KZT_C4_QUERY, 0, Ok(4));
  driver.Install();
  EXPECT_FALSE(drv.IoControl(IOCTL_KZT_C4_QUERY, 0, nullptr));
  emu::devices::FailOpen(kDevice, ERROR_ACCESS_DENIED);
  DWORD out = 9;
  EXPECT_FALSE(drv.IoControl(IOCTL_KZT_C4_QUERY, 0, &out));
  EXPECT_EQ(out, 9u);
  EXPECT_TRUE(emu::devices::CallLog().empty());
}

// ---- The fan-control probe --------------------------------------------------

struct ProbeCase {
  const char* name;
  Reply caps;   // sub-query 0
  Reply modes;  // sub-query 1
  // Answers to the four pair probes, in probe order; a pair without one is refused.
  std::vector<Reply> pairs;
  Reply option;  // sub-query 4
  DWORD supported, optionFlag, modeCount, secondOption;
  std::vector<DWORD> inputs;  // every input word sent, in order
};

// Pair probe inputs for mode nibble a: pairs (1,1), (0,0), (0,1), (1,0).
std::vector<DWORD> PairInputs(DWORD a, size_t count) {
  const DWORD bytes[] = {0x11, 0x00, 0x10, 0x01};
  std::vector<DWORD> inputs;
  for (size_t i = 0; i < count; ++i) inputs.push_back((a << 16) | bytes[i]);
  return inputs;
}

std::vector<DWORD> Concat(std::vector<DWORD> a, const std::vector<DWORD>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Reply kAccept = Ok(0x00040011);
const std::vector<Reply> kAllAccepted = {kAccept, kAccept, kAccept, kAccept};

class KernelDriverProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(KernelDriverProbe, FieldsFollowTheDriversAnswers) {
  const ProbeCase& c = GetParam();
  ScriptedDriver driver;
  driver.Answer(IOCTL_KZT_FAN_CONTROL_QUERY, 0, c.caps);
  driver.Answer(IOCTL_KZT_FAN_CONTROL_QUERY, 1, c.modes);
  driver.Answer(IOCTL_KZT_FAN_CONTROL_QUERY, 4, c.option);
  // The nibble the probe passes is whatever the case leads to; script every one.
  for (DWORD a = 1; a < 16; ++a) {
    const auto inputs = PairInputs(a, 4);
    for (size_t i = 0; i < c.pairs.size(); ++i) driver.Answer(IOCTL_KZT_SPEED_FLAGS, inputs[i], c.pairs[i]);
    for (size_t i = c.pairs.size(); i < 4; ++i) driver.Answer(IOCTL_KZT_SPEED_FLAGS, inputs[i], Ok(0xFF));
  }
  driver.Install();

  const CZoltKorrZtDrv drv;
  EXPECT_EQ(drv.IsSupported(), c.supported);
  EXPECT_EQ(drv.GetOptionFlag(), c.optionFlag);
  EXPECT_EQ(drv.GetOptiModeCount(), c.modeCount);
  EXPECT_EQ(drv.GetSecondOptionFlag(), c.secondOption);
  EXPECT_EQ(LoggedInputs(), c.inputs);
  for (const auto& call : emu::devices::CallLog()) EXPECT_EQ(call.outputSize, 4u);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KernelDriverProbe,
    testing::Values(
        ProbeCase{"NoFanControl", Ok(2), Ok(0x440000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0}},
        ProbeCase{"FirstQueryFails", Fails(), Ok(0x440000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0}},
        ProbeCase{"FirstQueryShort", Short(1), Ok(0x440000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0}},
        ProbeCase{"FourModes", Ok(1), Ok(0x440000), kAllAccepted, Ok(1), 1, 0, 4, 1,
                  Concat(Concat({0, 1}, PairInputs(4, 4)), {4})},
        ProbeCase{"OptionLowersBothNibbles", Ok(3), Ok(0x330000), kAllAccepted, Ok(0), 1, 1, 4, 0,
                  Concat(Concat({0, 1}, PairInputs(2, 4)), {4})},
        ProbeCase{"OptionLowersNibblesBelowTwo", Ok(3), Ok(0x220000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0, 1}},
        ProbeCase{"NibbleBelowTwoWithoutOption", Ok(1), Ok(0x410000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0, 1}},
        ProbeCase{"ZeroNibble", Ok(1), Ok(0x040000), kAllAccepted, Ok(1), 0, 0, 0, 0, {0, 1}},
        ProbeCase{"ModesQueryFails", Ok(3), Fails(), kAllAccepted, Ok(1), 0, 0, 0, 0, {0, 1}},
        ProbeCase{"SecondPairRefused", Ok(1), Ok(0x440000), {kAccept, Ok(0x400FF)}, Ok(1), 0, 0, 0, 0,
                  Concat({0, 1}, PairInputs(4, 2))},
        ProbeCase{"ThirdPairRefusedInSecondByte", Ok(1), Ok(0x440000), {kAccept, kAccept, Ok(0x4FF10)}, Ok(0), 1,
                  0, 2, 0, Concat(Concat({0, 1}, PairInputs(4, 3)), {4})},
        ProbeCase{"FailedPairEndsTheCount", Ok(1), Ok(0x440000), {kAccept, kAccept, Fails()}, Ok(1), 1, 0, 2, 1,
                  Concat(Concat({0, 1}, PairInputs(4, 3)), {4})},
        // A short answer leaves the last full answer standing, so it counts as the previous one did.
        ProbeCase{"ShortPairAnswersKeepTheLastAnswer", Ok(1), Ok(0x440000),
                  {Short(0xFF), Short(0xFF), Short(0xFF), Short(0xFF)}, Ok(0), 1, 0, 4, 0,
                  Concat(Concat({0, 1}, PairInputs(4, 4)), {4})},
        ProbeCase{"OptionQueryFails", Ok(1), Ok(0x440000), kAllAccepted, Fails(), 1, 0, 4, 0,
                  Concat(Concat({0, 1}, PairInputs(4, 4)), {4})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(KernelDriverProbe, MissingDriverLeavesEveryFieldZero) {
  const CZoltKorrZtDrv drv;
  EXPECT_EQ(drv.IsSupported(), 0u);
  EXPECT_EQ(drv.GetOptionFlag(), 0u);
  EXPECT_EQ(drv.GetOptiModeCount(), 0u);
  EXPECT_EQ(drv.GetSecondOptionFlag(), 0u);
}

TEST(KernelDriverProbe, EveryObjectProbesAnew) {
  ScriptedDriver driver;
  driver.Answer(IOCTL_KZT_FAN_CONTROL_QUERY, 0, Ok(2));
  driver.Install();
  { const CZoltKorrZtDrv first; }
  const CZoltKorrZtDrv second;
  EXPECT_EQ(emu::devices::CallLog().size(), 2u);
}

TEST(KernelDriverProbe, CountKeepsTheUpperBitsOfTheBase) {
  ScriptedDriver driver;
  driver.Answer(IOCTL_KZT_SPEED_FLAGS, 0x30011, kAccept);
  driver.Answer(IOCTL_KZT_SPEED_FLAGS, 0x30000, kAccept);
  driver.Answer(IOCTL_KZT_SPEED_FLAGS, 0x30010, Ok(0xFFFF));
  driver.Install();
  const CZoltKorrZtDrv drv;
  emu::devices::ClearCallLog();
  EXPECT_EQ(drv.CountOptiModes(0x300AB), 2u);
  EXPECT_EQ(LoggedInputs(), (std::vector<DWORD>{0x30011, 0x30000, 0x30010}));
}

}  // namespace
