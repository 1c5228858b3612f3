// An index setting whose choices are the operating system's possible values,
// read and written in the bound scheme.
#pragma once
#include "settings/CIndexPowerSetting.h"

class CRegularIndexPowerSetting : public CIndexPowerSetting {
 public:
  // Bound to the no-GUID marker; the list holds possible values 0, 1, ... up
  // to the first without a readable, non-empty name.
  CRegularIndexPowerSetting(const CGuid& subgroup, const CGuid& setting);

  void SetScheme(const CGuid& scheme) override { m_scheme = scheme; }
  // FALSE for an empty list or a setting hidden by its attributes.
  BOOL IsAvailable() override;
  BOOL CheckAcAccess() override;
  BOOL CheckDcAccess() override;
  const CSettingItemArray<CIndexItem>& GetItems() const override { return m_items; }
  // Detached: the item of the pending index. Without the library the index
  // counts as 0.
  CIndexItem* GetDcItem() override;
  CIndexItem* GetAcItem() override;
  // FALSE, nothing written, for an index no item has; TRUE without the library.
  BOOL WriteDcIndex(UINT index) override;
  BOOL WriteAcIndex(UINT index) override;
  BOOL WriteDcValue(UINT value) override;
  BOOL WriteAcValue(UINT value) override;
  // The remaining items keep their own indexes.
  void RemoveItemByValue(UINT value) override;
  BOOL FindIndexOfValue(UINT value, UINT* index) override;
  void SetPendingAc(UINT index) override { m_pendingAc = index; }
  void SetPendingDc(UINT index) override { m_pendingDc = index; }
  void ApplyPending() override;
  void CopyPendingTo(CIndexPowerSetting& other) override;

 protected:
  // For settings that offer a fixed list in place of the system's.
  CSettingItemArray<CIndexItem>& ItemList() { return m_items; }

 private:
  enum class Line { Ac, Dc };
  CIndexItem* ItemOfIndex(UINT index) const;
  CIndexItem* ReadItem(Line line) const;
  BOOL WriteIndex(Line line, UINT index) const;

  CGuid m_subgroup;
  CGuid m_setting;
  CGuid m_scheme;
  UINT m_pendingAc = 0;
  UINT m_pendingDc = 0;
  CSettingItemArray<CIndexItem> m_items;
};
