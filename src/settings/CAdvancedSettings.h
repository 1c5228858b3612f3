// The way into the power settings of one power scheme: each setting group is
// made on first use, bound to the container's scheme, and rebound with it.
// Features that change a setting of the running scheme bind to the active
// scheme, write, and activate it so the system applies the values at once.
#pragma once
#include <memory>

#include "platform/CGuid.h"
#include "settings/CAdditional.h"
#include "settings/CBattery.h"
#include "settings/CDesktop.h"
#include "settings/CDisplay.h"
#include "settings/CGfxPowerSettings.h"
#include "settings/CHardDisk.h"
#include "settings/CNVidiaGpu.h"
#include "settings/CPowerButtonAndLid.h"
#include "settings/CProcessor.h"
#include "settings/CSleep.h"

class CAdvancedSettings {
 public:
  // A scheme GUID, or the no-GUID marker followed by one of the Load calls or SetScheme.
  explicit CAdvancedSettings(const CGuid& scheme);
  CAdvancedSettings(const CAdvancedSettings&) = delete;
  CAdvancedSettings& operator=(const CAdvancedSettings&) = delete;
  virtual ~CAdvancedSettings();

  // Rebinds every group made so far; groups made later take the new scheme.
  // Bound to ALL_POWERSCHEMES_GUID, writes reach every scheme.
  void SetScheme(const CGuid& scheme);
  const CGuid& GetScheme() const { return m_scheme; }

  // Never null; owned by the container.
  CAdditional* GetAdditional();
  CHardDisk* GetHardDisk();
  CDesktop* GetDesktop();
  CSleep* GetSleep();
  CPowerButtonAndLid* GetPowerButtonAndLid();
  CProcessor* GetProcessor();
  CDisplay* GetDisplay();
  CBattery* GetBattery();
  CGfxPowerSettings* GetGfxPowerSettings();
  CNVidiaGpu* GetNVidiaGpu();

  // Binds to the running scheme; to the all-zero GUID when it cannot be
  // asked, so that nothing is written into whatever was bound before.
  void LoadActiveScheme();
  // Binds to the scheme Rapid Resume recorded (the all-zero GUID when none)
  // and makes the lid-close setting work on it as Rapid Resume's scheme.
  void LoadRapidResumeScheme();
  // TRUE when the scheme became the running one, and also without the
  // library, where there is nothing to apply.
  BOOL Activate();
  BOOL IsActiveScheme();

 private:
  template <class Group>
  Group* Get(std::unique_ptr<Group>& group);

  CGuid m_scheme;
  std::unique_ptr<CAdditional> m_additional;
  std::unique_ptr<CHardDisk> m_hardDisk;
  std::unique_ptr<CDesktop> m_desktop;
  std::unique_ptr<CSleep> m_sleep;
  std::unique_ptr<CPowerButtonAndLid> m_powerButtonAndLid;
  std::unique_ptr<CProcessor> m_processor;
  std::unique_ptr<CDisplay> m_display;
  std::unique_ptr<CBattery> m_battery;
  std::unique_ptr<CGfxPowerSettings> m_gfxPowerSettings;
  std::unique_ptr<CNVidiaGpu> m_nvidiaGpu;
};
