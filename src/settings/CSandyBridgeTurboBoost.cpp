#include "settings/CSandyBridgeTurboBoost.h"

#include "control/CZoltCtrl.h"
#include "platform/CZoltExtDllNvapi.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "settings/ActiveSchemeProcessorState.h"
#include "settings/BatteryTurboRestriction.h"
#include "settings/CIntelGraphicsPowerSettings.h"

namespace {

constexpr DWORD kDiscreteGpuInUseId = 0x1EFC3957;
constexpr UINT kFullProcessorState = 100;

// Truncated toward zero after a division in double precision; 0 for a ratio never read.
INT RatioPercent(DWORD ratio, DWORD base) {
  if (base == 0) return 0;
  return static_cast<INT>(static_cast<double>(ratio) / static_cast<double>(base) * 100.0);
}

bool DiscreteGpuInUse() {
  CZoltExtDllNvapi* nvapi = CZoltExtDllNvapi::GetInstance();
  if (!nvapi->IsInitialized()) return false;
  using Fn = int (*)(DWORD*, DWORD*);
  const Fn inUse = nvapi->QueryInterfaceAs<Fn>(kDiscreteGpuInUseId);
  if (inUse == nullptr) return false;
  DWORD first = 0;
  DWORD state = 0;
  return inUse(&first, &state) == 0 && state == 1;
}

}  // namespace

CSandyBridgeTurboBoost::CSandyBridgeTurboBoost(CZoltCtrl* controller)
    : CIntelTurboBoost(controller), m_kernelDriver(std::make_unique<CZoltKorrZtDrv>()) {}

CSandyBridgeTurboBoost::~CSandyBridgeTurboBoost() = default;

template <class... Outputs>
void CSandyBridgeTurboBoost::CallFirmware(LPCSTR exportName, Outputs*... outputs) const {
  // Outputs keep their start values when the library or the export is missing.
  if (CZoltExtDllQkpwr* firmware = m_controller->GetFirmwareInterface()) firmware->CallStatus(exportName, outputs...);
}

void CSandyBridgeTurboBoost::ReadRatios() {
  DWORD lfmRatio = 0;
  CallFirmware("SM_GetLFMAndHFMRatioOfCpuFrequency", &lfmRatio, &m_hfmRatio);
  CallFirmware("SM_GetMaxTurboRatioOfCpuFrequency", &m_maxTurboRatio);
  CallFirmware("SM_GetRP0AndRP1OfGpuFrequency", &m_rp0, &m_rp1);
  m_noIntelGraphics = CIntelGraphicsPowerSettings().GetPanelDataWord() == 0 ? 1 : 0;
}

DWORD CSandyBridgeTurboBoost::CurrentRatio(LPCSTR exportName) const {
  DWORD ratio = 0;
  CallFirmware(exportName, &ratio);
  return ratio;
}

bool CSandyBridgeTurboBoost::DriverAllowsTurbo() const {
  DWORD flags = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_SPEED_FLAGS, 0, &flags) && (flags & KZT_SPEED_TURBO_OFF) == 0;
}

DWORD CSandyBridgeTurboBoost::GetCpuTurboState() {
  if (IsBatteryTurboRestricted(*m_controller) && (m_noIntelGraphics == 1 || DiscreteGpuInUse())) return 0;
  if (!DriverAllowsTurbo()) return 0;
  return ActiveMaximumProcessorState() == kFullProcessorState && m_maxTurboRatio != m_hfmRatio ? 1 : 0;
}

DWORD CSandyBridgeTurboBoost::GetGpuTurboState() {
  if (m_noIntelGraphics == 1 && IsBatteryTurboRestricted(*m_controller)) return 0;
  if (!DriverAllowsTurbo()) return 0;
  return ActiveGraphicsPowerPlan() != 0 ? 1 : 0;
}

INT CSandyBridgeTurboBoost::GetCpuTurboRatioPercent() { return RatioPercent(m_maxTurboRatio, m_hfmRatio); }
INT CSandyBridgeTurboBoost::GetGpuTurboRatioPercent() { return RatioPercent(m_rp0, m_rp1); }
INT CSandyBridgeTurboBoost::GetCurrentCpuRatioPercent() {
  return RatioPercent(CurrentRatio("SM_GetCurrentRatioOfCpuFrequency"), m_hfmRatio);
}
INT CSandyBridgeTurboBoost::GetCurrentGpuRatioPercent() {
  return RatioPercent(CurrentRatio("SM_GetCurrentRatioOfGpuFrequency"), m_rp1);
}

bool CSandyBridgeTurboBoost::ComposeSetWord(bool disable, DWORD* word) const {
  // Both answers go into the word the driver is sent: short ones would carry bits it never gave.
  DWORD fanWord = 0;
  DWORD flags = 0;
  DWORD bytes = 0;
  if (!m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_CONTROL_WORD, &fanWord, &bytes) ||
      bytes != sizeof(DWORD)) {
    return false;
  }
  if (!m_kernelDriver->IoControl(IOCTL_KZT_SPEED_FLAGS, 0, &flags, &bytes) || bytes != sizeof(DWORD)) return false;
  *word = (fanWord & 0xFFFF) | ((flags & KZT_SPEED_BIT28) >> 10);
  if (disable) *word |= KZT_FAN_WORD_TURBO_OFF;
  return true;
}

BOOL CSandyBridgeTurboBoost::Enable() {
  DWORD word = 0;
  DWORD ignored = 0;
  return ComposeSetWord(false, &word) && m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_SET, word, &ignored);
}

BOOL CSandyBridgeTurboBoost::Disable() {
  DWORD word = 0;
  DWORD ignored = 0;
  return ComposeSetWord(true, &word) && m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_SET, word, &ignored);
}
