// The number of a value setting, with its range and unit, and the reads and
// writes of that number in a scheme.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"
#include "settings/CSettingItem.h"

class CValueItem : public CSettingItem {
 public:
  virtual UINT GetValue() const = 0;
  virtual void SetValue(UINT value) = 0;
  virtual UINT GetMax() const = 0;
  virtual UINT GetMin() const = 0;
  virtual UINT GetIncrement() const = 0;
  virtual CString GetUnits(UINT value) const = 0;
  virtual CString FormatValue(UINT value) const = 0;
  virtual BOOL ReadDc(const CGuid& scheme) = 0;
  virtual BOOL ReadAc(const CGuid& scheme) = 0;
  virtual BOOL WriteDc(const CGuid& scheme) const = 0;
  virtual BOOL WriteAc(const CGuid& scheme) const = 0;
};
