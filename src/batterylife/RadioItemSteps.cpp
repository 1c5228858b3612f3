#include "batterylife/RadioItemSteps.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/CZoltCtrl.h"
#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "windows.h"

namespace {

constexpr WCHAR kSetupKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";
// The brand of the maker's machines whose radios the mode leaves alone; no
// brand is excluded while the value is absent.
constexpr WCHAR kRadioExcludedBrand[] = u"RadioExcludedBrandID";

bool IsRadioExcludedBrand() {
  ScopedRegKey key;
  DWORD excluded = 0;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
      !QueryRegDword(key.get(), kRadioExcludedBrand, excluded)) {
    return false;
  }
  return CZoltCtrl().GetSystemBrandID() == excluded;
}

CLkFnF5& Tool() { return *CLkFnF5::GetInstance(); }

}  // namespace

namespace radio_item {

BOOL IsCapable(const RadioFacts& facts) {
  if (IsNLS()) return TRUE;
  const CString& path = Tool().GetPath();
  if (path.IsEmpty() || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  if (IsRadioExcludedBrand()) return FALSE;
  return (Tool().GetAllStatus() & facts.lockedBits) == 0 ? TRUE : FALSE;
}

DWORD GetSavedPower(CExtremeBatteryLifeItem& item, const RadioFacts& facts) {
  if (!item.IsEstimable()) return 0;
  return (Tool().GetAllStatus() & facts.onBit) != 0 ? facts.saving : 0;
}

// A query that failed leaves the status word 0, which says nothing of the
// radio: saving it would record "off" for a radio that may be on, and the
// switch-off would then switch it off.
BOOL SaveOriginal(const RadioFacts& facts) {
  if (!Tool().IsStatusAnswered()) return FALSE;
  return WriteUserDword(kEblOriginalKey, facts.valueName, Tool().GetAllStatus() & facts.onBit);
}

BOOL Apply(CExtremeBatteryLifeItem& item, const RadioFacts& facts) {
  if (!item.IsEnabled()) return TRUE;
  if (!facts.alwaysSwitchOff && (Tool().GetAllStatus() & facts.onBit) == 0) return TRUE;
  return (Tool().*facts.set)(0);
}

BOOL Restore(const RadioFacts& facts) {
  DWORD saved = 0;
  if (!QueryUserOrMachineDword(kEblOriginalKey, facts.valueName, saved)) return FALSE;
  if (!Tool().IsStatusAnswered()) return FALSE;
  if (saved == (Tool().GetAllStatus() & facts.onBit)) return TRUE;
  return (Tool().*facts.set)(saved != 0 ? 1 : 0);
}

}  // namespace radio_item
