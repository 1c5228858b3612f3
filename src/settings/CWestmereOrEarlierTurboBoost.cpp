#include "settings/CWestmereOrEarlierTurboBoost.h"

#include "control/CZoltCtrl.h"
#include "control/RegistrySettings.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "settings/ActiveSchemeProcessorState.h"
#include "settings/CIntelGraphicsPowerSettings.h"

namespace {
constexpr UINT kFullProcessorState = 100;
constexpr int kFanControlPlace = 2;
}  // namespace

DWORD CWestmereOrEarlierTurboBoost::GetCpuTurboState() {
  if (!IsNLS() && !CIntelGraphicsPowerSettings().IsPanelDataSet()) return 0;
  if (ActiveMaximumProcessorState() != kFullProcessorState) return 0;
  if (m_controller->GetFanControlModes() == 0) return 0;
  DWORD flags = 0;
  if (!CZoltKorrZtDrv().IoControl(IOCTL_KZT_SPEED_FLAGS, 0, &flags)) return 0;
  if (flags & KZT_SPEED_TURBO_PRESENT) return (flags & KZT_SPEED_TURBO_OFF) != 0 ? 0 : 1;

  // Without the driver's turbo flag the scheme's fan-control mode 1 stands for turbo.
  const int active = m_controller->GetActiveSchemeIndex();
  if (active == -1) return 0;
  const DWORD index = static_cast<DWORD>(active);
  if (!m_controller->RefreshSchemeRecord(index)) return 0;
  DWORD fanControl = 0;
  if (!m_controller->GetSchemeRecordValue(index, kFanControlPlace, m_controller->IsOnACPower(), &fanControl)) return 0;
  return fanControl == 1 ? 1 : 0;
}
