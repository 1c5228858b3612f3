#include "platform/CZoltLCDDrv.h"

#include <cstring>

namespace {

bool IsXPOrLater() {
  OSVERSIONINFOW version;
  std::memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(version);
  // A failed query leaves platform id 0, which the test below refuses.
  GetVersionExW(&version);
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && (version.dwMajorVersion > 5 || version.dwMinorVersion > 0);
}

}  // namespace

CZoltLCDDrv::~CZoltLCDDrv() = default;

int CZoltLCDDrv::QuerySupportedBrightness() {
  m_levelTable.reset();
  m_levelCount = 0;
  if (!IsXPOrLater()) return 0;
  m_levelTable = std::make_unique<BYTE[]>(kLevelTableSize);
  HANDLE device = CreateFileW(u"\\\\.\\LCD", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    m_levelTable.reset();
    return 0;
  }
  DWORD bytes = 0;
  const BOOL ok = DeviceIoControl(device, IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS, nullptr, 0, m_levelTable.get(),
                                  kLevelTableSize, &bytes, nullptr);
  CloseHandle(device);
  if (!ok) {
    m_levelTable.reset();
    return 0;
  }
  m_levelCount = bytes;
  return static_cast<int>(bytes);
}
