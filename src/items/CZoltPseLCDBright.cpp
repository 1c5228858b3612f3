#include "items/CZoltPseLCDBright.h"

#include "control/CZoltBrightness.h"
#include "control/CreateBrightnessBackEnd.h"
#include "platform/CPowerSchemeTable.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "settings/CBrightnessPowerSetting.h"

namespace {

constexpr WCHAR kIdleTaskMapping[] = u"ZOLT_IDLE_TASK_PARAMS";

// The levels the operating system's brightness setting of the scheme shows;
// a percentage without a step of the setting's list is level 0.
void OSLevelsOf(const CGuid& scheme, INT* acLevel, INT* dcLevel) {
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(scheme);
  *acLevel = static_cast<INT>(brightness.GetAcItem()->GetValue());
  *dcLevel = static_cast<INT>(brightness.GetDcItem()->GetValue());
}

}  // namespace

CZoltPseLCDBright::CZoltPseLCDBright() : CZoltPseLCDBright(CreateBrightnessBackEnd()) {}

CZoltPseLCDBright::CZoltPseLCDBright(std::unique_ptr<CZoltBrightness> backEnd)
    : CZoltPSExtItem(u"DISP_BRTNESS_AC", u"DISP_BRTNESS_DC", 7, 1), m_backEnd(std::move(backEnd)) {}

CZoltPseLCDBright::~CZoltPseLCDBright() = default;

DWORD CZoltPseLCDBright::IsSupported() { return m_support; }

bool CZoltPseLCDBright::IsSuspended() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kIdleTaskMapping);
  if (mapping == nullptr) return false;
  CloseHandle(mapping);
  return true;
}

void CZoltPseLCDBright::Save(HKEY key, UINT scheme, INT acLevel, INT dcLevel) {
  CZoltPSExtItem::Save(key, scheme, acLevel, dcLevel);
  const CGuid guid = CPowerSchemeTable::GetInstance().IndexToGuid(scheme);
  if (guid == MissingSchemeGuid()) return;
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(guid);
  brightness.WriteDcIndex(static_cast<UINT>(dcLevel));
  brightness.WriteAcIndex(static_cast<UINT>(acLevel));
}

DWORD CZoltPseLCDBright::Apply(INT acLevel, INT dcLevel) {
  return m_backEnd->SetLevel(static_cast<DWORD>(ValueOfPowerSource(acLevel, dcLevel)));
}

DWORD CZoltPseLCDBright::GetCurrent(BOOL) {
  DWORD level = 0;
  return m_backEnd->GetLevel(&level) ? level : 0;
}

DWORD CZoltPseLCDBright::SetCurrent(BOOL, INT level) {
  if (IsSuspended()) return 0;
  return m_backEnd->SetLevel(static_cast<DWORD>(level));
}

INT CZoltPseLCDBright::ReadFromKey(HKEY key, BOOL isAC) { return ReadKeyPreferringOS(key, isAC, &OSLevelsOf); }

INT CZoltPseLCDBright::ReadFromScheme(BOOL isAC, UINT scheme) {
  return ReadSchemePreferringOS(isAC, scheme, &OSLevelsOf);
}

DWORD CZoltPseLCDBright::ApplyScheme(UINT scheme, BOOL check) {
  if (IsSuspended()) return 0;
  return CZoltPSExtItem::ApplyScheme(scheme, check);
}

DWORD CZoltPseLCDBright::ApplySchemeNow(UINT scheme) {
  if (IsSuspended()) return 0;
  return m_backEnd->SetLevel(static_cast<DWORD>(ReadFromScheme(IsOnLinePower() ? TRUE : FALSE, scheme)));
}
