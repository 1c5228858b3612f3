/*
 * Allows the discrete GPU or keeps it off in the running power scheme, and puts the earlier choice
 * back later. SaveAndSetGpu first brings the scheme in line with the GPU that is active now, then
 * saves both indexes and the scheme's text in the registry, then writes the new index.
 * IsSchemeChanged and Restore work from those registry values, so they need no earlier call on the
 * same object. The two changed flags tie this together: a save sets them, a restore clears them,
 * and while either is set no new save is made.
 */
#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"

#include "batterylife/CDisableDiscreteGpu.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "settings/CAdvancedSettings.h"
#include "settings/NVidiaSettingAvailability.h"
#include "settings/ReadActiveScheme.h"
#include "win_powrprof.h"

namespace {

using StateFn = int (*)(DWORD* state);

constexpr WCHAR kKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\SwitchableGraphics";
constexpr WCHAR kChangedPowerScheme[] = u"ChangedPowerScheme";
constexpr WCHAR kChangedGpuAc[] = u"ChangedGpuAC";
constexpr WCHAR kChangedGpuDc[] = u"ChangedGpuDC";
constexpr WCHAR kGpuAc[] = u"GpuAC";
constexpr WCHAR kGpuDc[] = u"GpuDC";

// A value missing from the registry counts as 0, so a missing flag means that nothing waits for a
// restore.
DWORD Read(LPCWSTR name) { return ReadUserOrMachineDword(kKey, name, 0); }

// A fresh container on the running scheme.
struct ActiveScheme {
  ActiveScheme() : settings(NoGuid()) { settings.LoadActiveScheme(); }
  CNVidiaHybridGraphicsPowerSetting& Setting() { return settings.GetNVidiaGpu()->m_hybridGraphics; }
  CAdvancedSettings settings;
};

}  // namespace

BOOL CNVIDIAHybridGraphicsWithDeepIdle::ReadState(DWORD& state) const {
  const CZoltExtDllNvapi& nvapi = m_nvapi != nullptr ? *m_nvapi : *CZoltExtDllNvapi::GetInstance();
  if (!nvapi.IsInitialized()) return FALSE;
  const auto readState = nvapi.QueryInterfaceAs<StateFn>(kStateId);
  if (readState == nullptr) return FALSE;
  state = 0;
  return readState(&state) == 0 ? TRUE : FALSE;
}

BOOL CNVIDIAHybridGraphicsWithDeepIdle::IsCapable() {
  if (IsNLS()) return TRUE;
  if (!IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_HYBRID_GRAPHICS))) return FALSE;
  if (!IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_GPU_DEEP_IDLE))) return FALSE;
  DWORD state = 0;
  // A failed read makes the machine incapable, the same as state 3.
  return ReadState(state) && state != kStateAbsent ? TRUE : FALSE;
}

BOOL CNVIDIAHybridGraphicsWithDeepIdle::IsDiscreteGpuActive() {
  if (IsNLSEnergyGfx()) return TRUE;
  DWORD state = 0;
  return ReadState(state) && state == kStateDiscreteActive ? TRUE : FALSE;
}

BOOL CNVIDIAHybridGraphicsWithDeepIdle::SaveAndSetGpu(BOOL discreteAllowed) {
  // Read anew from the registry, so that a save left by an earlier process still counts in
  // ShouldSave.
  m_changedAc = Read(kChangedGpuAc) != 0 ? 1 : 0;
  m_changedDc = Read(kChangedGpuDc) != 0 ? 1 : 0;
  m_targetIndex = discreteAllowed ? 1 : 0;
  // Must come before the save, which could otherwise store an index that differs from the GPU in
  // use.
  SyncGpuSetting();
  if (ShouldSave()) SaveState();
  WriteGpuIndex();
  return TRUE;
}

void CNVIDIAHybridGraphicsWithDeepIdle::SyncGpuSetting() {
  ActiveScheme active;
  CNVidiaHybridGraphicsPowerSetting& setting = active.Setting();
  const UINT wanted = IsDiscreteGpuActive() ? 1 : 0;
  // Only the index of the present power source is brought in line; the other one keeps its value.
  const bool ac = IsOnLinePower();
  const UINT current = (ac ? setting.GetAcItem() : setting.GetDcItem())->GetIndex();
  if (current == wanted) return;
  if (ac) {
    setting.WriteAcIndex(wanted);
  } else {
    setting.WriteDcIndex(wanted);
  }
  active.settings.Activate();
}

BOOL CNVIDIAHybridGraphicsWithDeepIdle::ShouldSave() {
  // An earlier save still waits, and a second one could replace the saved index with one set here:
  // after 1 was saved and 0 written, it could store 0.
  if (m_changedAc != 0 || m_changedDc != 0) return FALSE;
  const DWORD eblState = ReadUserOrMachineDword(kEblKey, kEblEnableTempSettings, kEblStateOff);
  if (ReadUserOrMachineDword(kEblKey, kEblIsCapable, 0) != 0 &&
      (eblState == kEblStateOn || eblState == kEblStateSwitchingOn)) {
    const CString active = ReadActiveScheme().ToString();
    return CDisableDiscreteGpu::IsGpuChangedForScheme(active) ? FALSE : TRUE;
  }
  return TRUE;
}

void CNVIDIAHybridGraphicsWithDeepIdle::SaveState() {
  ActiveScheme active;
  const CString text = ReadActiveScheme().ToString();
  // The size is in bytes and counts the terminating null: a GUID text of 36 characters gives 74.
  WriteUserString(kKey, kChangedPowerScheme, text.GetString(),
                  static_cast<DWORD>((text.GetLength() + 1) * sizeof(WCHAR)));
  m_changedAc = 1;
  m_changedDc = 1;
  WriteUserDword(kKey, kChangedGpuAc, 1);
  WriteUserDword(kKey, kChangedGpuDc, 1);
  CNVidiaHybridGraphicsPowerSetting& setting = active.Setting();
  WriteUserDword(kKey, kGpuAc, setting.GetAcItem()->GetIndex());
  WriteUserDword(kKey, kGpuDc, setting.GetDcItem()->GetIndex());
}

void CNVIDIAHybridGraphicsWithDeepIdle::WriteGpuIndex() {
  ActiveScheme active;
  active.Setting().WriteAcIndex(m_targetIndex);
  active.Setting().WriteDcIndex(m_targetIndex);
  active.settings.Activate();
}

CString CNVIDIAHybridGraphicsWithDeepIdle::ReadChangedPowerScheme() {
  return ReadUserOrMachineString(kKey, kChangedPowerScheme, u"");
}

void CNVIDIAHybridGraphicsWithDeepIdle::Restore(BOOL activate) {
  const CGuid scheme = StringToGuid(ReadChangedPowerScheme());
  if (scheme == MissingSchemeGuid() || scheme == CGuid(GUID_NULL)) return;
  CAdvancedSettings settings(scheme);
  CNVidiaHybridGraphicsPowerSetting& setting = settings.GetNVidiaGpu()->m_hybridGraphics;
  if (Read(kChangedGpuAc) != 0) setting.WriteAcIndex(Read(kGpuAc));
  if (Read(kChangedGpuDc) != 0) setting.WriteDcIndex(Read(kGpuDc));
  // A recorded scheme that is not the running one is written but not activated.
  if (settings.IsActiveScheme() && activate) settings.Activate();
  // The scheme's text stays in the registry, so clearing both flags is what makes IsSchemeChanged
  // answer FALSE.
  WriteUserDword(kKey, kChangedGpuAc, 0);
  WriteUserDword(kKey, kChangedGpuDc, 0);
}

BOOL CNVIDIAHybridGraphicsWithDeepIdle::IsSchemeChanged(LPCWSTR schemeText) {
  if (ReadChangedPowerScheme().Compare(schemeText) != 0) return FALSE;
  return Read(kChangedGpuAc) != 0 || Read(kChangedGpuDc) != 0 ? TRUE : FALSE;
}
