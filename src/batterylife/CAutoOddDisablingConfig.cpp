/*
 * Fills in two of the support flags, one from the Windows setup state and one from the optical
 * drive; the other two are set from outside.
 */
#include "batterylife/CAutoOddDisablingConfig.h"

#include <string_view>

#include "batterylife/CTrovaneDrive.h"
#include "control/CKZTInfo.h"
#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"

namespace {

constexpr DWORD kImageStateBytes = 520;

}  // namespace

void CAutoOddDisablingConfig::ReadImageState() {
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State", 0, KEY_READ,
                        key.out()) != ERROR_SUCCESS) {
    return;
  }
  WCHAR text[kImageStateBytes / sizeof(WCHAR)] = {};
  DWORD size = kImageStateBytes;
  if (RegQueryValueExW(key.get(), u"ImageState", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) !=
      ERROR_SUCCESS) {
    return;
  }
  // A value that fills the buffer without a terminator ends at the buffer's end.
  std::u16string_view value(text, size / sizeof(WCHAR));
  // The returned size normally includes the terminator, which would spoil the exact comparison.
  // Without one, find gives npos and the whole text is kept.
  value = value.substr(0, value.find(u'\0'));
  if (value == u"IMAGE_STATE_COMPLETE") m_imageComplete = 1;
}

void CAutoOddDisablingConfig::DetectCapability() {
  CKZTInfo& figures = CKZTInfo::GetInstance();
  if ((figures.GetCapabilities() & KZT_CAPS_OPTICAL_DRIVE) != 0) {
    // A drive already off counts as capable without asking the shared drive-bay information.
    // Without the optical-drive capability bit m_capable keeps its value.
    if (figures.IsOpticalDrivePowered() == 0) {
      m_capable = 1;
    } else {
      CTrovaneDrive detector;
      m_capable = detector.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord);
    }
  }
  if (IsNLS()) m_capable = 1;
}
