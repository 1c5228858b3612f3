#include "batterylife/CExtremeBatteryLife.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/CZoltCtrl.h"
#include "control/RegistrySettings.h"
#include "platform/BackgroundWindow.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"

namespace {

constexpr WCHAR kActivateEventName[] = u"ZoltActivateBatteryStretchEvent";
constexpr WCHAR kDeactivateEventName[] = u"ZoltDeactivateBatteryStretchEvent";

DWORD ReadState() { return ReadUserOrMachineDword(kEblKey, kEblEnableTempSettings, kEblStateOff); }

bool IsSwitching(DWORD state) { return state == kEblStateSwitchingOff || state == kEblStateSwitchingOn; }

}  // namespace

CExtremeBatteryLife& CExtremeBatteryLife::GetInstance() {
  static CExtremeBatteryLife instance;
  return instance;
}

CExtremeBatteryLife::CExtremeBatteryLife() {
  m_groupList.Add(&m_desktop);
  m_groupList.Add(&m_display);
  m_groupList.Add(&m_wireless);
  m_groupList.Add(&m_other);
  m_activateEvent = std::make_unique<CEvent>(FALSE, TRUE, kActivateEventName);
  m_deactivateEvent = std::make_unique<CEvent>(FALSE, TRUE, kDeactivateEventName);
}

CExtremeBatteryLife::~CExtremeBatteryLife() {
  m_activateEvent.reset();
  m_deactivateEvent.reset();
}

DWORD CExtremeBatteryLife::IsCapable() { return ReadUserOrMachineDword(kEblKey, kEblIsCapable, 0); }

BOOL CExtremeBatteryLife::IsActive() {
  if (!IsCapable()) return FALSE;
  const DWORD state = ReadState();
  return state == kEblStateOn || state == kEblStateSwitchingOn ? TRUE : FALSE;
}

void CExtremeBatteryLife::WriteState(DWORD state) {
  if (IsCapable()) WriteUserDword(kEblKey, kEblEnableTempSettings, state);
}

DWORD CExtremeBatteryLife::Switch(DWORD on) {
  if (!IsCapable()) return 0;
  DWORD state = kEblStateOff;
  {
    std::lock_guard<std::mutex> lock(m_switchLock);
    if (m_switching) return 1;
    state = ReadState();
    m_switching = true;
  }
  // Lets the next switch in, also when an item throws; the state it leaves
  // behind is then finished by that switch.
  struct SwitchDone {
    CExtremeBatteryLife* mode;
    ~SwitchDone() {
      std::lock_guard<std::mutex> lock(mode->m_switchLock);
      mode->m_switching = false;
    }
  } done{this};

  const BOOL wantOn = on != 0 ? TRUE : FALSE;
  if (IsSwitching(state)) {
    // The originals of a switch-on left half done were saved already, and
    // its scheme recorded; a switch-off left half done restores what is left.
    const BOOL staleOn = state == kEblStateSwitchingOn ? TRUE : FALSE;
    RunSwitch(staleOn, staleOn);
    Announce(staleOn);
    if (staleOn == wantOn) return 1;
    state = staleOn ? kEblStateOn : kEblStateOff;
  }
  const BOOL wasOn = state == kEblStateOn ? TRUE : FALSE;
  if (wantOn && !wasOn) RecordActiveScheme();
  RunSwitch(wantOn, wasOn);
  Announce(wantOn);
  return 1;
}

void CExtremeBatteryLife::RunSwitch(BOOL on, BOOL wasOn) {
  WriteState(on ? kEblStateSwitchingOn : kEblStateSwitchingOff);
  for (INT_PTR i = 0; i < m_groupList.GetSize(); ++i) {
    CExtremeBatteryLifeGroup* group = m_groupList.GetAt(i);
    group->Refresh();
    group->Switch(on, wasOn);
  }
  WriteState(on ? kEblStateOn : kEblStateOff);
}

void CExtremeBatteryLife::Announce(BOOL on) {
  PostBackgroundWindowMessage(kBkGndBatteryLifeModeChanged);
  CZoltCtrl().RefreshJumpList();
  if (on) {
    m_activateEvent->SetEvent();
    m_deactivateEvent->ResetEvent();
  } else {
    m_deactivateEvent->SetEvent();
    m_activateEvent->ResetEvent();
  }
}

void CExtremeBatteryLife::RecordActiveScheme() {
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEblOriginalKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  WCHAR text[39] = {};
  const int characters = StringFromGUID2(settings.GetScheme().Value(), text, 39);
  if (characters > 0) {
    RegSetValueExW(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(characters) * sizeof(WCHAR));
  }
  RegCloseKey(key);
}

BOOL CExtremeBatteryLife::CanEstimate() {
  if (ReadUserOrMachineDword(kEblKey, kEblRemainingTimeForCalc, 0) == 0) return FALSE;
  if (ReadUserOrMachineDword(kEblKey, kEblWattageForCalc, 0) == 0) return FALSE;
  for (INT_PTR i = 0; i < m_groupList.GetSize(); ++i) {
    if (m_groupList.GetAt(i)->IsEstimable()) return TRUE;
  }
  return FALSE;
}

DWORD CExtremeBatteryLife::GetTotalSavedPower() {
  DWORD total = 0;
  for (INT_PTR i = 0; i < m_groupList.GetSize(); ++i) {
    CExtremeBatteryLifeGroup* group = m_groupList.GetAt(i);
    if (group->IsEstimable()) total += group->GetSavedPower();
  }
  return total;
}

LONGLONG CExtremeBatteryLife::GetIncreaseTime() {
  return m_calculator.Calculate(static_cast<LONG>(GetTotalSavedPower()));
}
