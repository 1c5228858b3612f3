// The processor speed as four steps, each stored in the scheme as a pair of
// minimum and maximum processor states. It keeps no pending values, and it
// is written by index only.
#pragma once
#include <memory>

#include "settings/CCpuSpeedChanger.h"
#include "settings/CIndexPowerSetting.h"
#include "settings/CRegularValuePowerSetting.h"

class CCpuSpeedPowerSetting : public CIndexPowerSetting {
 public:
  CCpuSpeedPowerSetting();
  // With the given steps in place of the version's.
  explicit CCpuSpeedPowerSetting(std::unique_ptr<CCpuSpeedChanger> changer);

  void SetScheme(const CGuid& scheme) override;
  BOOL IsAvailable() override;
  BOOL CheckAcAccess() override;
  BOOL CheckDcAccess() override;
  const CSettingItemArray<CIndexItem>& GetItems() const override { return m_items; }
  // The shared invalid item when either state cannot be read.
  CIndexItem* GetDcItem() override;
  CIndexItem* GetAcItem() override;
  // The maximum is not written when the minimum's write fails.
  BOOL WriteDcIndex(UINT index) override;
  BOOL WriteAcIndex(UINT index) override;
  BOOL WriteDcValue(UINT) override { return FALSE; }
  BOOL WriteAcValue(UINT) override { return FALSE; }
  void RemoveItemByValue(UINT) override {}
  BOOL FindIndexOfValue(UINT value, UINT* index) override;
  void SetPendingAc(UINT) override {}
  void SetPendingDc(UINT) override {}
  void ApplyPending() override {}
  void CopyPendingTo(CIndexPowerSetting&) override {}

  // The maximum processor state (a percentage) of the bound scheme.
  CRegularValuePowerSetting& GetMaximum() { return *m_maximum; }

 private:
  enum class Side { Ac, Dc };
  CIndexItem* ItemOf(Side side);
  BOOL WriteIndex(Side side, UINT index);

  std::unique_ptr<CRegularValuePowerSetting> m_minimum;
  std::unique_ptr<CRegularValuePowerSetting> m_maximum;
  CGuid m_scheme;
  CSettingItemArray<CIndexItem> m_items;
  std::unique_ptr<CCpuSpeedChanger> m_changer;
};
