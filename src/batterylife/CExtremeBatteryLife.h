// The Extreme Battery Life mode: switches its four groups of items on and
// off as one mode, keeps the mode's state in the registry
// (EnableTempSettings), tells the maker's other processes about each switch
// and estimates the battery time the mode adds.
//
// One switch runs at a time in the process. A switching state (2 or 3) that
// no switch of this process owns was left by a switch that never finished
// (its host ended, or an item threw): the next switch finishes it first, so
// that no saved original is lost and the mode is never locked.
#pragma once
#include <memory>
#include <mutex>

#include "afx.h"
#include "batterylife/CDesktopSettings.h"
#include "batterylife/CDisplaySettings.h"
#include "batterylife/CIncreaseTimeCalculator.h"
#include "batterylife/COtherSettings.h"
#include "batterylife/CWirelessSettings.h"

class CExtremeBatteryLife {
 public:
  // Made on the first call, also under parallel calls; lives until the module
  // unloads. Throws the platform's resource exception when an event cannot be
  // made, and the next call tries again.
  static CExtremeBatteryLife& GetInstance();

  CExtremeBatteryLife();
  CExtremeBatteryLife(const CExtremeBatteryLife&) = delete;
  CExtremeBatteryLife& operator=(const CExtremeBatteryLife&) = delete;
  virtual ~CExtremeBatteryLife();

  DWORD IsCapable();
  // On, or being switched on; FALSE whenever the mode is not available.
  BOOL IsActive();
  // 0 when the mode is not available; 1 otherwise, also when a switch is
  // already under way.
  DWORD Switch(DWORD on);
  BOOL CanEstimate();
  DWORD GetTotalSavedPower();
  // The added battery time in minutes.
  LONGLONG GetIncreaseTime();

  CIncreaseTimeCalculator& GetCalculator() { return m_calculator; }
  CDisplaySettings& GetDisplaySettings() { return m_display; }
  // In the order the mode walks them: desktop, display, wireless, other.
  INT_PTR GetGroupCount() const { return m_groupList.GetSize(); }
  CExtremeBatteryLifeGroup* GetGroup(INT_PTR index) const { return m_groupList.GetAt(index); }

 protected:
  CTypedPtrArray<CPtrArray, CExtremeBatteryLifeGroup*> m_groupList;

 private:
  // Writes EnableTempSettings while the mode is still available.
  void WriteState(DWORD state);
  // Walks the groups and ends in the switch's final state.
  void RunSwitch(BOOL on, BOOL wasOn);
  // The background window, the jump list and the events.
  void Announce(BOOL on);
  // The scheme the items' originals belong to, as "Original"'s default value.
  static void RecordActiveScheme();

  CDisplaySettings m_display;
  CDesktopSettings m_desktop;
  CWirelessSettings m_wireless;
  COtherSettings m_other;
  CIncreaseTimeCalculator m_calculator;
  std::unique_ptr<CEvent> m_activateEvent;
  std::unique_ptr<CEvent> m_deactivateEvent;

  // Guards the test of the state and the start of a switch.
  std::mutex m_switchLock;
  bool m_switching = false;
};
