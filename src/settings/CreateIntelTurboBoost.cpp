#include "settings/CreateIntelTurboBoost.h"

#include "control/CZoltCtrl.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "settings/CInvalidTurboBoost.h"
#include "settings/CSandyBridgeTurboBoost.h"
#include "settings/CWestmereOrEarlierTurboBoost.h"

std::unique_ptr<CIntelTurboBoost> CreateIntelTurboBoost(CZoltCtrl* controller) {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session) || session == 0) {
    return std::make_unique<CInvalidTurboBoost>(controller);
  }
  constexpr DWORD kSandyBridge = 1;
  DWORD architecture = 2;
  if (CZoltExtDllQkpwr* firmware = controller->GetFirmwareInterface()) {
    firmware->CallStatus("SM_GetIntelCpuArchitecture", &architecture);
  }
  if (architecture != kSandyBridge) return std::make_unique<CWestmereOrEarlierTurboBoost>(controller);
  auto sandyBridge = std::make_unique<CSandyBridgeTurboBoost>(controller);
  sandyBridge->ReadRatios();
  return sandyBridge;
}
