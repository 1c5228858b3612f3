#include "items/CZoltPseCpuTurbo.h"

#include "items/NLSSupport.h"
#include "platform/IsOnLinePower.h"
#include "settings/CIntelTurboBoost.h"
#include "settings/CreateIntelTurboBoost.h"

CZoltPseCpuTurbo::CZoltPseCpuTurbo(CZoltCtrl* controller) : CZoltPseCpuTurbo(CreateIntelTurboBoost(controller)) {}

CZoltPseCpuTurbo::CZoltPseCpuTurbo(std::unique_ptr<CIntelTurboBoost> turbo)
    : CZoltPSExtItem(u"CPU_TURBO_AC", u"CPU_TURBO_DC", 1, 0), m_turbo(std::move(turbo)) {}

CZoltPseCpuTurbo::~CZoltPseCpuTurbo() = default;

DWORD CZoltPseCpuTurbo::SetSupported(DWORD support) { return CZoltPSExtItem::SetSupported(SupportUnderNLS(support)); }

void CZoltPseCpuTurbo::Switch(INT value) {
  if (value == 1) {
    m_turbo->Enable();
  } else {
    m_turbo->Disable();
  }
}

DWORD CZoltPseCpuTurbo::Apply(INT acValue, INT dcValue) {
  if (IsSupported() == 0) return 0;
  Switch(ValueOfPowerSource(acValue, dcValue));
  return 1;
}

DWORD CZoltPseCpuTurbo::GetCurrent(BOOL) { return IsSupported() != 0 ? m_turbo->GetCpuTurboState() : 0; }

DWORD CZoltPseCpuTurbo::SetCurrent(BOOL, INT value) {
  if (IsSupported() == 0) return 0;
  Switch(value);
  return 1;
}

DWORD CZoltPseCpuTurbo::ApplySchemeNow(UINT scheme) {
  if (IsSupported() == 0) return 0;
  Switch(ReadFromScheme(IsOnLinePower() ? TRUE : FALSE, scheme));
  return 1;
}
