// The action taken when the lid closes. While Rapid Resume is on and the
// setting is bound to the active scheme, the AC and DC actions that callers
// read and write are Rapid Resume's post-carry actions in the product's
// registry, and the scheme's own values are left alone: Rapid Resume keeps
// the scheme's lid-close action at "do nothing" meanwhile.
#pragma once
#include <memory>

#include "settings/CRegularIndexPowerSetting.h"
#include "sleep/CRapidResumeConfig.h"

class CLidCloseActionPowerSetting : public CIndexPowerSetting {
 public:
  CLidCloseActionPowerSetting();
  ~CLidCloseActionPowerSetting() override;

  // Evaluated afresh on every read and write.
  BOOL IsRapidResumeOverride();
  // For the setting of the scheme Rapid Resume recorded: never redirected,
  // and a change of its value marks Rapid Resume's action object. Never undone.
  void SetRapidResumeScheme() { m_rapidResumeScheme = TRUE; }

  void SetScheme(const CGuid& scheme) override;
  BOOL IsAvailable() override { return m_lidClose.IsAvailable(); }
  BOOL CheckAcAccess() override { return m_lidClose.CheckAcAccess(); }
  BOOL CheckDcAccess() override { return m_lidClose.CheckDcAccess(); }
  const CSettingItemArray<CIndexItem>& GetItems() const override { return m_lidClose.GetItems(); }
  CIndexItem* GetDcItem() override;
  CIndexItem* GetAcItem() override;
  // Redirected: FALSE, nothing stored, for an index no item has; else whether
  // Rapid Resume's configuration stored it.
  BOOL WriteDcIndex(UINT index) override;
  BOOL WriteAcIndex(UINT index) override;
  BOOL WriteDcValue(UINT value) override;
  BOOL WriteAcValue(UINT value) override;
  void RemoveItemByValue(UINT value) override { m_lidClose.RemoveItemByValue(value); }
  BOOL FindIndexOfValue(UINT value, UINT* index) override { return m_lidClose.FindIndexOfValue(value, index); }
  void SetPendingAc(UINT index) override;
  void SetPendingDc(UINT index) override;
  // Through this setting's own writes, so the redirection applies.
  void ApplyPending() override;
  void CopyPendingTo(CIndexPowerSetting& other) override;

 private:
  enum class Line { Ac, Dc };
  CIndexItem* ReadItem(Line line);
  BOOL WriteIndex(Line line, UINT index);
  BOOL WriteValue(Line line, UINT value);
  BOOL StorePostCarryAction(Line line, UINT index);
  void MarkRapidResumeAction() const;

  CGuid m_scheme;
  std::unique_ptr<CRapidResumeConfig> m_rapidResume;
  CRegularIndexPowerSetting m_lidClose;
  UINT m_pendingAc = 0;
  UINT m_pendingDc = 0;
  BOOL m_rapidResumeScheme = FALSE;
};
