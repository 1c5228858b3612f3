// A value setting of the bound scheme, through a value item of the given kind
// (1: minutes over the scheme's seconds; otherwise the plain number).
#pragma once
#include <memory>

#include "settings/CValuePowerSetting.h"

class CRegularValuePowerSetting : public CValuePowerSetting {
 public:
  CRegularValuePowerSetting(const CGuid& subgroup, const CGuid& setting, UINT kind);

  void SetScheme(const CGuid& scheme) override { m_scheme = scheme; }
  // FALSE for a setting hidden by its attributes or without a friendly name.
  BOOL IsAvailable() override;
  BOOL CheckAcAccess() override;
  BOOL CheckDcAccess() override;
  CValueItem* GetValueItem() override { return m_item.get(); }
  // Detached: the item holding the pending value. Otherwise the item holding
  // the scheme's value, or the shared invalid item when it cannot be read.
  CValueItem* GetDcItem() override;
  CValueItem* GetAcItem() override;
  // The item keeps the value even when the write fails.
  BOOL WriteDcValue(UINT value) override;
  BOOL WriteAcValue(UINT value) override;
  void SetPendingAc(UINT value) override { m_pendingAc = value; }
  void SetPendingDc(UINT value) override { m_pendingDc = value; }
  void ApplyPending() override;
  void CopyPendingTo(CValuePowerSetting& other) override;

 private:
  CGuid m_scheme;
  CGuid m_subgroup;
  CGuid m_setting;
  std::unique_ptr<CValueItem> m_item;
  UINT m_pendingAc = 0;
  UINT m_pendingDc = 0;
};
