#include "platform/COSVersion.h"

#include <cstring>

COSVersion& COSVersion::GetInstance() {
  static COSVersion instance;
  return instance;
}

COSVersion::COSVersion() : m_version(std::make_unique<OSVERSIONINFOEXW>()), m_systemInfo(std::make_unique<SYSTEM_INFO>()) {
  std::memset(m_version.get(), 0, sizeof(OSVERSIONINFOEXW));
  m_version->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  m_failed = GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(m_version.get())) ? FALSE : TRUE;
  ReadSystemInfo();
}

COSVersion::~COSVersion() = default;

void COSVersion::ReadSystemInfo() {
  std::memset(m_systemInfo.get(), 0, sizeof(SYSTEM_INFO));
  using NativeSystemInfoFn = void (*)(LPSYSTEM_INFO);
  HMODULE kernel = LoadLibraryExW(u"Kernel32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (kernel != nullptr) {
    if (auto native = ProcAs<NativeSystemInfoFn>(GetProcAddress(kernel, "GetNativeSystemInfo"))) {
      native(m_systemInfo.get());
      FreeLibrary(kernel);
      return;
    }
    FreeLibrary(kernel);
  }
  GetSystemInfo(m_systemInfo.get());
}

bool COSVersion::IsNTWorkstationAtLeast(DWORD major, DWORD minor) const {
  const OSVERSIONINFOEXW& v = *m_version;
  if (v.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  if (v.dwMajorVersion > major) return true;
  return v.dwMajorVersion == major && v.dwMinorVersion >= minor && v.wProductType == VER_NT_WORKSTATION;
}
