// The display brightness as a small number of steps, each stored in the
// scheme as a brightness percentage. It keeps no pending values, and it is
// written by step only.
#pragma once
#include <memory>

#include "settings/CBrightnessChanger.h"
#include "settings/CIndexPowerSetting.h"
#include "settings/CRegularValuePowerSetting.h"

class CBrightnessPowerSetting : public CIndexPowerSetting {
 public:
  // The display brightness setting.
  CBrightnessPowerSetting();
  // Another brightness setting of the display subgroup (the dimmed brightness).
  explicit CBrightnessPowerSetting(const CGuid& setting);

  void SetScheme(const CGuid& scheme) override;
  BOOL IsAvailable() override { return m_brightness->IsAvailable(); }
  BOOL CheckAcAccess() override { return m_brightness->CheckAcAccess(); }
  BOOL CheckDcAccess() override { return m_brightness->CheckDcAccess(); }
  const CSettingItemArray<CIndexItem>& GetItems() const override { return m_items; }
  // The shared invalid item when the percentage cannot be read or has no step.
  CIndexItem* GetDcItem() override;
  CIndexItem* GetAcItem() override;
  // Any step is written: the changer decides its percentage.
  BOOL WriteDcIndex(UINT step) override;
  BOOL WriteAcIndex(UINT step) override;
  BOOL WriteDcValue(UINT) override { return FALSE; }
  BOOL WriteAcValue(UINT) override { return FALSE; }
  void RemoveItemByValue(UINT) override {}
  // The step of the percentage; always found.
  BOOL FindIndexOfValue(UINT percent, UINT* step) override;
  void SetPendingAc(UINT) override {}
  void SetPendingDc(UINT) override {}
  void ApplyPending() override {}
  void CopyPendingTo(CIndexPowerSetting&) override {}

 private:
  CIndexItem* ItemOfPercent(const CValueItem& percent) const;
  // Whether the step has an item in the list.
  bool IsStep(UINT step) const;

  std::unique_ptr<CRegularValuePowerSetting> m_brightness;
  CGuid m_scheme;
  CSettingItemArray<CIndexItem> m_items;
  std::unique_ptr<CBrightnessChanger> m_changer;
};
