// A value shown and taken in minutes over an inner item that holds seconds, so
// the scheme always keeps seconds.
#pragma once
#include <memory>

#include "settings/CValueItem.h"

class CMinuteItem : public CValueItem {
 public:
  explicit CMinuteItem(std::unique_ptr<CValueItem> inner);

  BOOL IsValid() const override { return m_inner->IsValid(); }
  // Below a minute (but not 0) the inner item's seconds text, else the minutes.
  CString GetName() const override;
  UINT GetValue() const override { return m_inner->GetValue() / 60; }
  void SetValue(UINT minutes) override { m_inner->SetValue(minutes * 60); }
  UINT GetMax() const override { return m_inner->GetMax() / 60; }
  UINT GetMin() const override { return m_inner->GetMin() / 60; }
  UINT GetIncrement() const override { return m_inner->GetIncrement() / 60; }
  CString GetUnits(UINT minutes) const override;
  CString FormatValue(UINT minutes) const override;
  BOOL ReadDc(const CGuid& scheme) override { return m_inner->ReadDc(scheme); }
  BOOL ReadAc(const CGuid& scheme) override { return m_inner->ReadAc(scheme); }
  BOOL WriteDc(const CGuid& scheme) const override { return m_inner->WriteDc(scheme); }
  BOOL WriteAc(const CGuid& scheme) const override { return m_inner->WriteAc(scheme); }

 private:
  std::unique_ptr<CValueItem> m_inner;
};
