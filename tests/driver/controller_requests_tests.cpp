// The device-switch, airplane-mode and notification requests through the
// framework's host, on the simulated notebook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/DriverGuids.h"
#include "driver/IoControlCodes.h"
#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/processes.h"
#include "notebook/background_library.h"
#include "notebook/background_window.h"
#include "emu/umdf_host.h"
#include "notebook/notebook.h"
#include "notebook/notify_peer.h"
#include "windows.h"

namespace {

using emu::umdf::IoResult;

std::vector<BYTE> Word(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

class ControllerRequests : public testing::Test {
 protected:
  void Start(const notebook::Profile& profile = notebook::DefaultProfile()) {
    notebook::Install(profile);
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    ASSERT_EQ(host_.Start(emu::umdf::kDefaultDriverPath, CLSID_ZoltDriver), S_OK);
    client_ = host_.Open(GUID_DEVINTERFACE_ZOLT);
    ASSERT_NE(client_, nullptr);
  }
  void TearDown() override {
    if (client_) host_.Stop();
  }
  // The reply word of a request that must succeed with 4 bytes.
  DWORD Reply(ULONG code, DWORD input) {
    const IoResult result = client_->DeviceIoControl(code, Word(input), 4);
    EXPECT_EQ(result.status, S_OK) << std::hex << code << " " << input;
    EXPECT_EQ(result.information, 4u) << std::hex << code << " " << input;
    return result.output.size() >= 4 ? result.output[0] | (result.output[1] << 8) | (result.output[2] << 16) |
                                           (static_cast<DWORD>(result.output[3]) << 24)
                                     : 0xDEADBEEF;
  }
  IoResult Poll() { return client_->DeviceIoControl(IOCTL_ZOLT_POLL_NOTIFICATION, {}, 4); }

  emu::umdf::Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

TEST_F(ControllerRequests, DeviceSwitchesGetAndSetOnTheDefaultNotebook) {
  Start();
  struct Step {
    DWORD input;
    DWORD reply;
    bool first, second;  // the kernel driver's state afterwards
  };
  const Step steps[] = {
      {0x001, 0x003, false, false}, {0x302, 0x303, true, true}, {0x001, 0x303, true, true},
      {0x202, 0x203, false, true},  {0x002, 0x003, false, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Reply(IOCTL_ZOLT_DEVICE_SWITCHES, s.input), s.reply) << std::hex << s.input;
    EXPECT_EQ(notebook::CurrentKernelDriverState().firstSwitch, s.first) << std::hex << s.input;
    EXPECT_EQ(notebook::CurrentKernelDriverState().secondSwitch, s.second) << std::hex << s.input;
  }
  // A change made behind the driver's back shows at the next get.
  notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
  state.firstSwitch = true;
  notebook::SetKernelDriverState(state);
  EXPECT_EQ(Reply(IOCTL_ZOLT_DEVICE_SWITCHES, 0x001), 0x103u);
}

TEST_F(ControllerRequests, AirplaneModeGetAndSetReachTheFirmware) {
  Start();
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x001), 0x1u);
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x102), 0x3u);
  EXPECT_TRUE(notebook::GetFirmwareState().airplane);
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x001), 0x3u);
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x002), 0x1u);
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
}

TEST_F(ControllerRequests, AirplaneSwitchesFlipTheObserversEventsOnlyOnAChange) {
  Start();
  const auto activate = [] { return emu::kernel::State(u"ZoltActivateAirplaneModeEvent").signalled; };
  const auto deactivate = [] { return emu::kernel::State(u"ZoltDeactivateAirplaneModeEvent").signalled; };
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x102), 0x3u);
  EXPECT_TRUE(activate());
  EXPECT_FALSE(deactivate());
  // A second on finds the activate event set: a deactivate set meanwhile stays.
  ASSERT_TRUE(emu::kernel::Signal(u"ZoltDeactivateAirplaneModeEvent"));
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x102), 0x3u);
  EXPECT_TRUE(activate());
  EXPECT_TRUE(deactivate());
  ASSERT_TRUE(emu::kernel::Reset(u"ZoltDeactivateAirplaneModeEvent"));
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x002), 0x1u);
  EXPECT_FALSE(activate());
  EXPECT_TRUE(deactivate());
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x002), 0x1u);
  EXPECT_TRUE(deactivate());
  ASSERT_TRUE(emu::processes::WaitForAllEnded());
  EXPECT_EQ(notebook::JumpListRefreshes().size(), 4u);
  size_t messages = 0;
  for (const auto& m : notebook::BackgroundWindowMessages()) messages += m.message == 0x8207 ? 1 : 0;
  EXPECT_EQ(messages, 4u);
}

TEST_F(ControllerRequests, AMachineWithoutTheSwitchesOrAirplaneModeAnswersZeroWords) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.switchesPresent = false;
  profile.firmware.airplaneSwitchable = false;
  Start(profile);
  EXPECT_EQ(Reply(IOCTL_ZOLT_DEVICE_SWITCHES, 0x001), 0u);
  EXPECT_EQ(Reply(IOCTL_ZOLT_DEVICE_SWITCHES, 0x302), 0u);
  EXPECT_FALSE(notebook::CurrentKernelDriverState().firstSwitch);
  EXPECT_EQ(Reply(IOCTL_ZOLT_AIRPLANE_MODE, 0x102), 0u);
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
}

TEST_F(ControllerRequests, PollWithoutThePeersObjectsSucceedsWithNoBytes) {
  Start();
  std::string error;
  for (int peerObjects = 0; peerObjects < 2; ++peerObjects) {
    const IoResult result = Poll();
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information, 0u);
    // Only the mutex: the event is missing too.
    ASSERT_TRUE(emu::kernel::CreateMutex(notebook::kNotifyMutexName));
  }
  EXPECT_EQ(Poll().information, 0u);
}

TEST_F(ControllerRequests, OneSignalIsReportedByOnePoll) {
  Start();
  std::string error;
  ASSERT_TRUE(notebook::NotifyPeerCreate(error)) << error;
  EXPECT_EQ(Reply(IOCTL_ZOLT_POLL_NOTIFICATION, 0), 0x1u);
  ASSERT_TRUE(notebook::NotifyPeerSignal(error)) << error;
  EXPECT_EQ(Reply(IOCTL_ZOLT_POLL_NOTIFICATION, 0), 0x3u);
  EXPECT_FALSE(emu::kernel::State(notebook::kNotifyEventName).signalled);
  EXPECT_EQ(Reply(IOCTL_ZOLT_POLL_NOTIFICATION, 0), 0x1u);
  // The poll gives the mutex back: the peer can take it at once.
  EXPECT_FALSE(emu::kernel::State(notebook::kNotifyMutexName).held);
  ASSERT_TRUE(notebook::NotifyPeerClose(error)) << error;
  EXPECT_EQ(Poll().information, 0u);
}

TEST_F(ControllerRequests, APeerHoldingTheMutexDelaysThePollOnlyUpToItsBound) {
  Start();
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 12, 0, 0, 0});
  std::string error;
  ASSERT_TRUE(notebook::NotifyPeerCreate(error)) << error;
  ASSERT_TRUE(notebook::NotifyPeerSignal(error)) << error;
  ASSERT_TRUE(notebook::NotifyPeerHold(error)) << error;
  const ULONGLONG before = GetTickCount64();
  // The peer is still updating: its objects are reported, its signal waits for the next poll.
  EXPECT_EQ(Reply(IOCTL_ZOLT_POLL_NOTIFICATION, 0), 0x1u);
  EXPECT_GE(GetTickCount64() - before, 10000u);
  EXPECT_TRUE(emu::kernel::State(notebook::kNotifyEventName).signalled);
  ASSERT_TRUE(notebook::NotifyPeerRelease(error)) << error;
  EXPECT_EQ(Reply(IOCTL_ZOLT_POLL_NOTIFICATION, 0), 0x3u);
}

}  // namespace
