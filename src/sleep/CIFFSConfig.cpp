#include "sleep/CIFFSConfig.h"

#include "control/RegistrySettings.h"
#include "platform/COSVersion.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"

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
