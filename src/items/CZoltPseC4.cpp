#include "items/CZoltPseC4.h"

#include "items/NLSSupport.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/IsOnLinePower.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {
DWORD WantedWord(INT value) { return value == 1 ? KZT_C4_ON : KZT_C4_OFF; }
}  // namespace

CZoltPseC4::CZoltPseC4() : CZoltPSExtItem(u"C4_AC", u"C4_DC", 0, 0) {}

DWORD CZoltPseC4::SetSupported(DWORD support) { return CZoltPSExtItem::SetSupported(SupportUnderNLS(support)); }

bool CZoltPseC4::ReadWord(DWORD* word) const {
  // The answer decides whether to write: a short one tells nothing.
  DWORD bytes = 0;
  *word = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_C4_QUERY, 0, word, &bytes) && bytes == sizeof(DWORD);
}

DWORD CZoltPseC4::Apply(INT acValue, INT dcValue) {
  if (IsSupported() == 0) return 0;
  const DWORD wanted = WantedWord(ValueOfPowerSource(acValue, dcValue));
  DWORD word = 0;
  if (!ReadWord(&word) || word == wanted) return 0;
  DWORD ignored = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_C4_SET, wanted, &ignored);
}

DWORD CZoltPseC4::GetCurrent(BOOL) {
  if (IsSupported() == 0) return 0;
  DWORD word = KZT_C4_OFF;
  m_kernelDriver->IoControl(IOCTL_KZT_C4_QUERY, 0, &word);
  return word == KZT_C4_ON ? 1 : 0;
}

DWORD CZoltPseC4::SetCurrent(BOOL, INT value) {
  if (IsSupported() == 0) return 0;
  DWORD word = 0;
  if (!ReadWord(&word)) return 0;
  const DWORD wanted = WantedWord(value);
  if (word == wanted) return 1;
  DWORD ignored = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_C4_SET, wanted, &ignored);
}

DWORD CZoltPseC4::ApplySchemeNow(UINT scheme) {
  if (IsSupported() == 0) return 0;
  const BOOL isAC = IsOnLinePower() ? TRUE : FALSE;
  return SetCurrent(isAC, ReadFromScheme(isAC, scheme));
}
