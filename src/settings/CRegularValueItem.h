// The number of a value setting in the unit the operating system keeps it
// (seconds for time-outs, percent for brightness and processor states), with
// the range and unit the system reports for the setting.
#pragma once
#include "platform/CGuid.h"
#include "settings/CValueItem.h"

class CRegularValueItem : public CValueItem {
 public:
  CRegularValueItem(const CGuid& subgroup, const CGuid& setting);

  // The name always begins with the number, so the item is always valid.
  BOOL IsValid() const override { return GetName().IsEmpty() ? FALSE : TRUE; }
  CString GetName() const override { return FormatValue(m_value); }
  UINT GetValue() const override { return m_value; }
  void SetValue(UINT value) override { m_value = value; }
  // 0 when the system cannot tell.
  UINT GetMax() const override;
  UINT GetMin() const override;
  UINT GetIncrement() const override;
  // The setting's unit text, whatever the value.
  CString GetUnits(UINT value) const override;
  CString FormatValue(UINT value) const override;
  // Without the library the reads succeed and leave the value as it is, and
  // the writes succeed.
  BOOL ReadDc(const CGuid& scheme) override;
  BOOL ReadAc(const CGuid& scheme) override;
  BOOL WriteDc(const CGuid& scheme) const override;
  BOOL WriteAc(const CGuid& scheme) const override;

 private:
  enum class Line { Ac, Dc };
  UINT ReadRange(LPCSTR exportName) const;
  BOOL Read(Line line, const CGuid& scheme);
  BOOL Write(Line line, const CGuid& scheme) const;

  CGuid m_subgroup;
  CGuid m_setting;
  UINT m_value = 0;
};
