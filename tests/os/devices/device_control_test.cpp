/*
 * Checks emulated devices that are opened with CreateFileW and driven with DeviceIoControl. A test
 * registers a handler under a device name, opens that name and sends control codes; the handler
 * gets the input and the output buffer and answers with an error and a byte count. Calls can also
 * fail before they reach the handler, through a bad handle, missing access, a removed device or an
 * injected error. The call log shows what the device side recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "impl/core/handle_table.h"
#include "emu/devices.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

using emu::devices::ControlAnswer;

constexpr DWORD kProbeCode = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x92A, METHOD_BUFFERED, FILE_ANY_ACCESS);
// This code asks for write access, so it is refused on a handle opened for reading only.
constexpr DWORD kWriteCode = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x900, METHOD_BUFFERED, FILE_WRITE_ACCESS);

// A failed open returns INVALID_HANDLE_VALUE, not null, and a successful one must be closed by the
// caller.
HANDLE openDevice(const char16_t* path, DWORD access = GENERIC_READ) {
  return CreateFileW(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A device that answers `bytes` bytes of 0xAB, or fails with `error`.
void registerFixed(std::u16string name, DWORD bytes, DWORD error = ERROR_SUCCESS) {
  // The handler captures by value because it is called after this function has returned. It fills
  // no more than the buffer holds but reports the full count, so cutting the count down is left to
  // DeviceIoControl.
  emu::devices::RegisterDevice(std::move(name), [=](DWORD, std::span<const BYTE>, std::span<BYTE> out) {
    std::memset(out.data(), 0xAB, std::min<size_t>(bytes, out.size()));
    return ControlAnswer{error, bytes};
  });
}

TEST(DeviceControl, CodesAreBuiltAsWindowsBuildsThem) {
  // A code is device << 16 | access << 14 | function << 2 | method. Here 0x22 << 16 is 0x220000
  // and 0x92A << 2 is 0x24A8, while access and method add 0.
  EXPECT_EQ(kProbeCode, 0x2224A8u);
  EXPECT_EQ(IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, 0x230494u);
  // Read and write access together are 3, and 3 << 14 adds 0xC000 to the 0x2400 of the function.
  EXPECT_EQ(CTL_CODE(0x22, 0x900, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS), 0x22E400u);
}

TEST(DeviceControl, HandlerSeesInputAndCapacityAndShortAnswerLeavesRestOfBuffer) {
  std::vector<BYTE> seenInput;
  size_t seenCapacity = 0;
  emu::devices::RegisterDevice(u"KorrZtDrv", [&](DWORD code, std::span<const BYTE> in, std::span<BYTE> out) {
    EXPECT_EQ(code, kProbeCode);
    // The input arrives as a view, so its bytes are copied for the checks made after the call.
    seenInput.assign(in.begin(), in.end());
    seenCapacity = out.size();
    out[0] = 0x11;
    out[1] = 0x22;
    return ControlAnswer{ERROR_SUCCESS, 2};
  });
  HANDLE h = openDevice(u"\\\\.\\KorrZtDrv");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // In little-endian order the input is the bytes 1, 2, 3, 4. The output starts as all ones, so
  // the two bytes the handler writes turn it into 0xFFFF2211 and the upper half shows what was
  // left alone.
  DWORD input = 0x04030201, output = 0xFFFFFFFF, returned = 99;
  ASSERT_TRUE(DeviceIoControl(h, kProbeCode, &input, 4, &output, 4, &returned, nullptr));
  EXPECT_EQ(returned, 2u);
  EXPECT_EQ(output, 0xFFFF2211u);
  EXPECT_EQ(seenInput, (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(seenCapacity, 4u);

  auto log = emu::devices::CallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].device, u"KorrZtDrv");
  EXPECT_EQ(log[0].code, kProbeCode);
  EXPECT_EQ(log[0].input, seenInput);
  // The log keeps the room offered, 4 bytes, apart from the 2 bytes answered.
  EXPECT_EQ(log[0].outputSize, 4u);
  EXPECT_EQ(log[0].error, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(log[0].bytes, 2u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(DeviceControl, AnswerIsBoundedByOutputSize) {
  registerFixed(u"LCD", 4000);
  HANDLE h = openDevice(u"\\\\.\\LCD", GENERIC_READ);
  BYTE table[16] = {};
  DWORD returned = 0;
  // Only 15 of the 16 bytes are offered. The device claims 4000, the caller is told 15, and the
  // last byte must stay 0.
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, nullptr, 0, table, 15, &returned, nullptr));
  EXPECT_EQ(returned, 15u);
  EXPECT_EQ(table[14], 0xAB);
  EXPECT_EQ(table[15], 0);
  CloseHandle(h);
}

TEST(DeviceControl, HandlerErrorsReachTheCaller) {
  struct Case {
    DWORD error;
    DWORD answered;
    DWORD expectedBytes;
  };
  // ERROR_MORE_DATA is the one error here that still delivers data and a count. With
  // ERROR_GEN_FAILURE the handler also answers 4 bytes, but the caller gets a count of 0 and an
  // untouched buffer.
  for (Case c : {Case{ERROR_GEN_FAILURE, 4, 0}, Case{ERROR_NOT_SUPPORTED, 0, 0}, Case{ERROR_MORE_DATA, 4, 4}}) {
    SCOPED_TRACE(c.error);
    // Registering the name again replaces the handler of the previous round.
    registerFixed(u"Dev", c.answered, c.error);
    HANDLE h = openDevice(u"\\\\.\\Dev");
    // The count starts at 77 to show that a failing call overwrites it, with 0 where no data is
    // delivered.
    DWORD out = 0, returned = 77;
    SetLastError(0);
    EXPECT_FALSE(DeviceIoControl(h, kProbeCode, nullptr, 0, &out, 4, &returned, nullptr));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(returned, c.expectedBytes);
    EXPECT_EQ(out, c.expectedBytes ? 0xABABABABu : 0u);
    CloseHandle(h);
  }
}

TEST(DeviceOpen, FailsForMissingDeviceAndInjectedError) {
  registerFixed(u"KorrZtDrv", 4);
  SetLastError(0);
  EXPECT_EQ(openDevice(u"\\\\.\\NoSuchDrv"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  emu::devices::FailOpen(u"KorrZtDrv", ERROR_ACCESS_DENIED);
  EXPECT_EQ(openDevice(u"\\\\.\\KorrZtDrv"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // An error of 0 takes the injected failure away; the device itself stayed registered all along.
  emu::devices::FailOpen(u"KorrZtDrv", 0);
  HANDLE h = openDevice(u"\\\\.\\korrztdrv");
  EXPECT_NE(h, INVALID_HANDLE_VALUE) << "device names ignore case";
  // One open handle means that the failed opens above left none behind.
  EXPECT_EQ(emu::core::HandleTable::Instance().OpenCount(emu::core::ObjectKind::Device), 1u);
  CloseHandle(h);
  EXPECT_EQ(emu::core::HandleTable::Instance().OpenCount(emu::core::ObjectKind::Device), 0u);
}

TEST(DeviceControl, NextCallsFailWithoutReachingHandler) {
  int calls = 0;
  emu::devices::RegisterDevice(u"Dev", [&](DWORD, std::span<const BYTE>, std::span<BYTE>) {
    ++calls;
    return ControlAnswer{};
  });
  emu::devices::FailNextCalls(u"Dev", 2, ERROR_BUSY);
  HANDLE h = openDevice(u"\\\\.\\Dev");
  DWORD returned = 0;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(DeviceIoControl(h, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(DeviceIoControl(h, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(calls, 1);
  // The two injected failures are logged as well as the call that reached the handler.
  EXPECT_EQ(emu::devices::CallLog().size(), 3u);
  CloseHandle(h);
}

TEST(DeviceControl, RejectsBadHandlesMissingRightsAndRemovedDevices) {
  int calls = 0;
  emu::devices::RegisterDevice(u"Dev", [&](DWORD, std::span<const BYTE>, std::span<BYTE>) {
    ++calls;
    return ControlAnswer{};
  });
  DWORD returned = 0;
  HANDLE h = openDevice(u"\\\\.\\Dev", GENERIC_READ);
  // The refusal comes before the handler, so calls counts only the one made through the writable
  // handle below.
  EXPECT_FALSE(DeviceIoControl(h, kWriteCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE w = openDevice(u"\\\\.\\Dev", GENERIC_READ | GENERIC_WRITE);
  EXPECT_TRUE(DeviceIoControl(w, kWriteCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(calls, 1);

  CloseHandle(h);
  EXPECT_FALSE(DeviceIoControl(h, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeviceIoControl(nullptr, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // The handle w outlives its device. It still has to be closed, but calls through it report the
  // device as not connected, and the name can no longer be opened.
  emu::devices::RemoveDevice(u"Dev");
  EXPECT_FALSE(DeviceIoControl(w, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(openDevice(u"\\\\.\\Dev"), INVALID_HANDLE_VALUE);
  CloseHandle(w);
}

TEST(DeviceControl, SlowHandlerBlocksOnlyItsCaller) {
  // Two signals run in opposite directions: entered tells the test that the handler is running,
  // and release lets the handler return.
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  emu::devices::RegisterDevice(u"Slow", [&](DWORD, std::span<const BYTE>, std::span<BYTE>) {
    // A promise can be set only once, so this handler must not be called a second time.
    entered.set_value();
    released.wait();
    return ControlAnswer{};
  });
  registerFixed(u"Fast", 4);
  HANDLE slow = openDevice(u"\\\\.\\Slow");
  std::thread blocked([&] {
    DWORD returned = 0;
    DeviceIoControl(slow, kProbeCode, nullptr, 0, nullptr, 0, &returned, nullptr);
  });
  // Without this wait the calls below might run before the slow handler has started, and the test
  // would prove nothing about blocking.
  entered.get_future().wait();
  // With the slow call still inside its handler, opens, calls and the face go on.
  HANDLE fast = openDevice(u"\\\\.\\Fast");
  DWORD out = 0, returned = 0;
  EXPECT_TRUE(DeviceIoControl(fast, kProbeCode, nullptr, 0, &out, 4, &returned, nullptr));
  // Only the fast call is logged so far. The slow one appears once its handler has returned, which
  // makes 2 after the join.
  EXPECT_EQ(emu::devices::CallLog().size(), 1u);
  emu::devices::RegisterDevice(u"Other", nullptr);
  // Has to come before the join, because the blocked thread cannot end until the handler is
  // released.
  release.set_value();
  blocked.join();
  EXPECT_EQ(emu::devices::CallLog().size(), 2u);
  CloseHandle(fast);
  CloseHandle(slow);
}

TEST(DeviceArea, ResetRemovesDevices) {
  registerFixed(u"KorrZtDrv", 4);
  // The reset drops the registered handler, so the name now opens like that of a device that was
  // never there.
  emu::ResetMachine();
  EXPECT_EQ(openDevice(u"\\\\.\\KorrZtDrv"), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(emu::devices::CallLog().empty());
}

}  // namespace
