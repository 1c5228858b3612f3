/*
 * Asks the simulated LCD driver for its brightness levels through its device and checks the table,
 * the refusals and an absent driver. AskLevels does one open, request and close, and returns the
 * outcome with the bytes received. InstallLcdDriver has to run before it, as it decides whether
 * the device opens and which levels it holds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "notebook/lcd_driver.h"
#include "windows.h"

namespace {

struct Query {
  BOOL ok = FALSE;
  DWORD error = 0;
  std::vector<BYTE> levels;
};

Query AskLevels(DWORD code, DWORD outSize) {
  Query q;
  HANDLE device = CreateFileW(u"\\\\.\\LCD", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    q.error = GetLastError();
    return q;
  }
  std::vector<BYTE> out(outSize);
  DWORD bytes = 0;
  q.ok = DeviceIoControl(device, code, nullptr, 0, out.data(), outSize, &bytes, nullptr);
  // Has to come before CloseHandle, which may change the last error.
  if (!q.ok) q.error = GetLastError();
  // Cut to the count the driver reported, so a refusal that reports 0 bytes leaves levels empty.
  out.resize(bytes);
  q.levels = out;
  CloseHandle(device);
  return q;
}

TEST(LcdDriverDevice, AnswersItsLevelTable) {
  notebook::InstallLcdDriver({});
  const Query q = AskLevels(IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, 1024);
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(q.levels, notebook::LcdDriverConfig{}.levels);
  EXPECT_EQ(q.levels.size(), 8u) << "one level for each firmware brightness step";
}

TEST(LcdDriverDevice, RefusesShortBuffersAndOtherRequests) {
  notebook::LcdDriverConfig config;
  config.levels.assign(101, 0);
  for (int i = 0; i <= 100; ++i) config.levels[i] = static_cast<BYTE>(i);
  notebook::InstallLcdDriver(config);
  EXPECT_EQ(AskLevels(IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, 1024).levels.size(), 101u);
  // One byte short of the 101 levels. The driver must refuse outright and not hand over a
  // shortened table.
  const Query shortBuffer = AskLevels(IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, 100);
  EXPECT_FALSE(shortBuffer.ok);
  EXPECT_EQ(shortBuffer.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_TRUE(shortBuffer.levels.empty());
  // The buffer is ample, so the request code is the sole reason for the refusal.
  EXPECT_EQ(AskLevels(0x230498, 1024).error, static_cast<DWORD>(ERROR_INVALID_FUNCTION));
}

TEST(LcdDriverDevice, AbsentDriverDoesNotOpen) {
  notebook::LcdDriverConfig config;
  config.present = false;
  notebook::InstallLcdDriver(config);
  EXPECT_EQ(AskLevels(IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, 1024).error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
