// The settings of one group, in the group's fixed order. The group owns the
// settings as its members; the list only points at them.
#pragma once
#include "afx.h"
#include "settings/CPowerSetting.h"

class CPowerSettingArray {
 public:
  CPowerSettingArray() = default;
  CPowerSettingArray(const CPowerSettingArray&) = delete;
  CPowerSettingArray& operator=(const CPowerSettingArray&) = delete;
  virtual ~CPowerSettingArray() = default;

  INT_PTR GetSize() const { return m_settings.GetSize(); }
  CPowerSetting* GetAt(INT_PTR index) const { return m_settings.GetAt(index); }
  CPowerSetting* operator[](INT_PTR index) const { return m_settings.GetAt(index); }
  void Add(CPowerSetting* setting) { m_settings.Add(setting); }
  // Whether any member is available, asked in list order up to the first yes.
  BOOL HasAvailableSetting() const {
    for (INT_PTR i = 0; i < m_settings.GetSize(); ++i) {
      if (m_settings.GetAt(i)->IsAvailable()) return TRUE;
    }
    return FALSE;
  }

 private:
  CTypedPtrArray<CPtrArray, CPowerSetting*> m_settings;
};
