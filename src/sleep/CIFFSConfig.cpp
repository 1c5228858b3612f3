#include "sleep/CIFFSConfig.h"

#include "control/RegistrySettings.h"
#include "platform/COSVersion.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "sleep/ReplaceFlashStandbyActions.h"

namespace {

constexpr DWORD kEnabledBit = 0x1;
constexpr DWORD kSupportedBit = 0x10;

}  // namespace

CIFFSConfig& CIFFSConfig::GetInstance() {
  // The constructor is protected; a local subclass lets the one instance be a
  // function-local static, built once also under parallel first use.
  struct Instance : CIFFSConfig {
    Instance() { Refresh(); }
  };
  static Instance instance;
  return instance;
}

void CIFFSConfig::Refresh() {
  std::lock_guard<std::mutex> guard(m_switchLock);
  m_supported = 0;
  m_enabled = 0;
  if (IsNLS()) {
    m_supported = 1;
    m_enabled = 1;
    return;
  }
  if (!COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 1)) return;
  QueryState();
}

void CIFFSConfig::QueryState() {
  // A missing driver leaves the word at 0: not supported.
  DWORD word = 0;
  CZoltKorrZtDrv driver;
  driver.IoControl(IOCTL_KZT_FLASH_STANDBY_QUERY, 0, &word);
  if ((word & kSupportedBit) == 0) return;
  m_supported = 1;
  m_enabled = word & kEnabledBit;
  m_parameterA = (word >> 8) & 0xFFFF;
  m_parameterB = (word >> 24) & 0x7F;
}

BOOL CIFFSConfig::WriteState(DWORD enabled) const {
  const DWORD word = ((m_parameterB & 0x7F) << 24) | ((m_parameterA & 0xFFFF) << 8) | (enabled & kEnabledBit);
  DWORD answer = 0;
  DWORD bytes = 0;
  return CZoltKorrZtDrv::Exchange(IOCTL_KZT_FLASH_STANDBY_SET, &word, sizeof(word), &answer, sizeof(answer), &bytes);
}

void CIFFSConfig::SetEnabled(DWORD enable) {
  enable = enable != 0 ? 1 : 0;
  std::lock_guard<std::mutex> guard(m_switchLock);
  QueryState();
  if (m_enabled == enable) return;
  if (enable == 0) ReplaceFlashStandbyActionsInAllSchemes();
  // A refused set leaves the flag as the driver has it, so Rapid Resume does
  // not act on a standby that never came.
  if (WriteState(enable)) m_enabled = enable;
}
