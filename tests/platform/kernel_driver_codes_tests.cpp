// The control codes as the system sends them, answered by the notebook's driver.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "emu/kernel.h"
#include "notebook/kernel_driver.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {

class KernelDriverCodes : public testing::Test {
 protected:
  void SetUp() override { notebook::InstallKernelDriver({}); }
  DWORD Ask(DWORD code, DWORD input) {
    DWORD out = 0xDEADBEEF;
    EXPECT_TRUE(drv_.IoControl(code, input, &out)) << std::hex << code;
    return out;
  }
  const CZoltKorrZtDrv drv_;  // built before the driver, for its exchange only
};

struct CodeCase {
  DWORD code;
  DWORD input;
  DWORD answer;
};

TEST_F(KernelDriverCodes, DefaultNotebookAnswersEveryReadCode) {
  const CodeCase cases[] = {
      {IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_CAPS, 1},
      {IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_MODES, 0x440000},
      {IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_CONTROL_WORD, 0x0101},
      {IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_PROBE_OPTION, 0},
      {IOCTL_KZT_SPEED_FLAGS, 0, KZT_SPEED_TURBO_PRESENT | KZT_SPEED_STATE_REPORTED},
      {IOCTL_KZT_POWER_CAPABILITIES, 0, 0x30B},
      {IOCTL_KZT_C4_SUPPORT, 0, 1},
      {IOCTL_KZT_C4_QUERY, 0, KZT_C4_OFF},
      {IOCTL_KZT_DRIVER_FLAG, 0, 1},
      {IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ, KZT_SWITCH_PRESENT},
      {IOCTL_KZT_SMART_CONNECT, 0, 1},
      {IOCTL_KZT_FLASH_STANDBY_QUERY, 0, 0x0C0E1010},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.code, c.input), c.answer) << std::hex << c.code << " " << c.input;
}

TEST_F(KernelDriverCodes, DefaultNotebookOffersFourFanControlModes) {
  const CZoltKorrZtDrv drv;
  EXPECT_EQ(drv.IsSupported(), 1u);
  EXPECT_EQ(drv.GetOptionFlag(), 0u);
  EXPECT_EQ(drv.GetOptiModeCount(), 4u);
  EXPECT_EQ(drv.GetSecondOptionFlag(), 0u);
}

TEST_F(KernelDriverCodes, SetCodesShowInTheirReadCodes) {
  // Turbo off travels in bit 16 of the fan-control word and shows as bit 25 of the speed flags.
  Ask(IOCTL_KZT_FAN_CONTROL_SET, 0x1011 | KZT_FAN_WORD_TURBO_OFF);
  EXPECT_EQ(Ask(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_CONTROL_WORD) & 0xFFFF, 0x1011u);
  EXPECT_TRUE(Ask(IOCTL_KZT_SPEED_FLAGS, 0) & KZT_SPEED_TURBO_OFF);
  Ask(IOCTL_KZT_FAN_CONTROL_SET, 0x1011);
  EXPECT_FALSE(Ask(IOCTL_KZT_SPEED_FLAGS, 0) & KZT_SPEED_TURBO_OFF);

  Ask(IOCTL_KZT_C4_SET, KZT_C4_ON);
  EXPECT_EQ(Ask(IOCTL_KZT_C4_QUERY, 0), KZT_C4_ON);

  const DWORD read = Ask(IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ);
  Ask(IOCTL_KZT_DEVICE_SWITCHES, read | KZT_SWITCH_FIRST | KZT_SWITCH_WRITE);
  EXPECT_EQ(Ask(IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ), KZT_SWITCH_PRESENT | KZT_SWITCH_FIRST);

  // Enable with the parameters as read; the driver keeps what it is given.
  const DWORD state = Ask(IOCTL_KZT_FLASH_STANDBY_QUERY, 0);
  Ask(IOCTL_KZT_FLASH_STANDBY_SET, (state & 0x7FFFFF00) | 1);
  EXPECT_EQ(Ask(IOCTL_KZT_FLASH_STANDBY_QUERY, 0), state | 1);
}

// Each exchange has its own handle and buffers, so parallel readers and writers
// never see each other's words.
TEST_F(KernelDriverCodes, ParallelExchangesKeepTheirOwnAnswers) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        DWORD out = 0;
        if (t % 2 == 0) {
          if (!drv_.IoControl(IOCTL_KZT_FAN_CONTROL_SET, 0x1000 + static_cast<DWORD>(i), &out) ||
              out != 0x1000 + static_cast<DWORD>(i)) {
            ++wrong;
          }
        } else if (!drv_.IoControl(IOCTL_KZT_POWER_CAPABILITIES, 0, &out) || out != 0x30B) {
          ++wrong;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

}  // namespace
