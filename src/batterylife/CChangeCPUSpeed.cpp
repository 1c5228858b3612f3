/*
 * Lowers the processor step of the active power scheme, remembers the previous steps, and
 * estimates the saving. SaveOriginal has to run before Apply, since Restore relies on the steps
 * and the scheme stored under the original-settings key. All methods share one m_settings object,
 * which is bound to a scheme anew by LoadActiveScheme or SetScheme before its steps are used.
 */
#include "batterylife/CChangeCPUSpeed.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadEblOriginalDword.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "control/RegistrySettings.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {

constexpr WCHAR kSavedAc[] = u"ChangeCPUSpeedAC";
constexpr WCHAR kSavedDc[] = u"ChangeCPUSpeedDC";

// The kernel driver's processor-speed flags; none unless the control
// succeeds with a whole answer word.
std::optional<DWORD> KernelSpeedFlags() {
  DWORD flags = 0;
  DWORD bytes = 0;
  // A short answer would leave part of flags unset by the driver, so it counts as no answer.
  if (!CZoltKorrZtDrv().IoControl(IOCTL_KZT_SPEED_FLAGS, 0, &flags, &bytes) || bytes != sizeof(flags)) {
    return std::nullopt;
  }
  return flags;
}

template <class Setting>
CIndexItem* ItemOfPowerSource(Setting& setting) {
  // The power source is asked at each call, so the same setting can yield another item after the
  // adapter is plugged or unplugged.
  return IsOnLinePower() ? setting.GetAcItem() : setting.GetDcItem();
}

DWORD SavingOfState(DWORD state) {
  switch (state) {
    case 0: return 5000;
    case 1: return 4000;
    case 2: return 3000;
    default: return 0;
  }
}

// Read from the scheme alone, step 2 is worth less than the state 2 the
// driver reports.
DWORD SavingOfStep(std::optional<UINT> step) {
  if (!step) return 0;
  switch (*step) {
    case 0: return 5000;
    case 1: return 4000;
    case 2: return 1000;
    default: return 0;
  }
}

}  // namespace

CChangeCPUSpeed::CChangeCPUSpeed() : m_settings(std::make_unique<CAdvancedSettings>(NoGuid())) {
  m_capable = m_settings->GetProcessor()->IsAvailable() ? 1 : 0;
}

CChangeCPUSpeed::~CChangeCPUSpeed() = default;

BOOL CChangeCPUSpeed::IsCapable() { return IsNLS() ? TRUE : static_cast<BOOL>(m_capable); }

std::optional<UINT> CChangeCPUSpeed::StepOfPowerSource() {
  CIndexItem* item = ItemOfPowerSource(m_settings->GetProcessor()->m_cpuSpeed);
  if (!item->IsValid()) return std::nullopt;
  return item->GetIndex();
}

DWORD CChangeCPUSpeed::GetCurrentCPUSpeedState() {
  m_settings->LoadActiveScheme();
  const std::optional<UINT> step = StepOfPowerSource();
  const std::optional<DWORD> flags = KernelSpeedFlags();
  // No answer from the driver counts as turbo off.
  const bool turboOn = flags && (*flags & KZT_SPEED_TURBO_OFF) == 0;
  CIndexItem* plan = ItemOfPowerSource(m_settings->GetGfxPowerSettings()->m_powerPlan);
  const std::optional<UINT> planIndex = plan->IsValid() ? std::optional<UINT>(plan->GetIndex()) : std::nullopt;
  // States 0, 1 and 3 need step, turbo and graphics plan to agree; every other mix is 2. Step 0
  // with turbo on but plan 1 gives 2. An unreadable step or plan is an empty optional, which
  // equals no number and so also ends at 2.
  if (step == 0u && turboOn && planIndex == 2u) return 0;
  if (step == 1u && turboOn && planIndex == 1u) return 1;
  if (step == 3u && !turboOn && planIndex == 0u) return 3;
  return 2;
}

DWORD CChangeCPUSpeed::GetSavedPower() {
  if (!IsEstimable()) return 0;
  const std::optional<DWORD> flags = KernelSpeedFlags();
  // The driver's report only selects the method; the state itself is worked out from scheme, plan
  // and turbo flag. At step 2 this path gives 3000, the fallback below 1000.
  if (flags && (*flags & KZT_SPEED_STATE_REPORTED) != 0) return SavingOfState(GetCurrentCPUSpeedState());
  m_settings->LoadActiveScheme();
  return SavingOfStep(StepOfPowerSource());
}

BOOL CChangeCPUSpeed::SaveOriginal() {
  m_settings->LoadActiveScheme();
  CCpuSpeedPowerSetting& speed = m_settings->GetProcessor()->m_cpuSpeed;
  CIndexItem* ac = speed.GetAcItem();
  CIndexItem* dc = speed.GetDcItem();
  // An unreadable step would be saved as step 0 and "restored" as full speed.
  if (!ac->IsValid() || !dc->IsValid()) return FALSE;
  if (!WriteUserDword(kEblOriginalKey, kSavedAc, ac->GetIndex())) return FALSE;
  return WriteUserDword(kEblOriginalKey, kSavedDc, dc->GetIndex());
}

BOOL CChangeCPUSpeed::Apply() {
  if (!IsEnabled()) return TRUE;
  m_settings->LoadActiveScheme();
  CCpuSpeedPowerSetting& speed = m_settings->GetProcessor()->m_cpuSpeed;
  // Both sources are written, so the low step still holds when the power source changes.
  speed.WriteAcIndex(kLowestStep);
  speed.WriteDcIndex(kLowestStep);
  m_settings->Activate();
  return TRUE;
}

BOOL CChangeCPUSpeed::Restore() {
  DWORD ac = 0;
  DWORD dc = 0;
  // Both values are read before anything is written, so a missing one cannot leave the scheme half
  // restored.
  if (!ReadEblOriginalDword(kSavedAc, &ac) || !ReadEblOriginalDword(kSavedDc, &dc)) return FALSE;
  m_settings->SetScheme(CGuid(ReadEblOriginalScheme()));
  CCpuSpeedPowerSetting& speed = m_settings->GetProcessor()->m_cpuSpeed;
  speed.WriteAcIndex(ac);
  speed.WriteDcIndex(dc);
  // The steps go into the saved scheme even if another is active now; only when it is the active
  // one is it activated.
  if (m_settings->IsActiveScheme()) m_settings->Activate();
  return TRUE;
}
