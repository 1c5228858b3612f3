#include "items/CZoltPseAutoOddDisabling.h"

#include "control/RegistrySettings.h"
#include "items/NLSSupport.h"
#include "platform/IsOnLinePower.h"

namespace {
constexpr WCHAR kSettingValue[] = u"AutomaticOddDisable";
}  // namespace

CZoltPseAutoOddDisabling::CZoltPseAutoOddDisabling() : CZoltPSExtItem(u"AUTO_ODD_AC", u"AUTO_ODD_DC", 0, 0) {}

DWORD CZoltPseAutoOddDisabling::SetSupported(DWORD support) {
  return CZoltPSExtItem::SetSupported(SupportUnderNLS(support));
}

DWORD CZoltPseAutoOddDisabling::Apply(INT acValue, INT dcValue) {
  if (IsSupported() == 0) return 0;
  return WriteDataDword(kSettingValue, static_cast<DWORD>(ValueOfPowerSource(acValue, dcValue)));
}

DWORD CZoltPseAutoOddDisabling::GetCurrent(BOOL) {
  return IsSupported() == 0 ? 0 : ReadDataDword(kSettingValue, 1);
}

DWORD CZoltPseAutoOddDisabling::SetCurrent(BOOL, INT value) {
  if (IsSupported() == 0) return 0;
  WriteDataDword(kSettingValue, static_cast<DWORD>(value));
  return 1;
}

DWORD CZoltPseAutoOddDisabling::ApplySchemeNow(UINT scheme) {
  if (IsSupported() == 0) return 0;
  const BOOL isAC = IsOnLinePower() ? TRUE : FALSE;
  return SetCurrent(isAC, ReadFromScheme(isAC, scheme));
}
