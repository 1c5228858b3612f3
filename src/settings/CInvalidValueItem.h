// The value item a value setting returns when its read failed: value 0,
// invalid, and every read and write fails.
#pragma once
#include "settings/CValueItem.h"

class CInvalidValueItem : public CValueItem {
 public:
  // The one process-wide instance, made on first use (also when first uses
  // arrive in parallel) and destroyed when the module unloads; no one deletes it.
  static CInvalidValueItem* Shared();

  BOOL IsValid() const override { return FALSE; }
  CString GetName() const override { return CString(); }
  UINT GetValue() const override { return 0; }
  // Shared by every setting, so it keeps no value.
  void SetValue(UINT) override {}
  UINT GetMax() const override { return 0; }
  UINT GetMin() const override { return 0; }
  UINT GetIncrement() const override { return 0; }
  CString GetUnits(UINT) const override { return CString(); }
  CString FormatValue(UINT) const override { return CString(); }
  BOOL ReadDc(const CGuid&) override { return FALSE; }
  BOOL ReadAc(const CGuid&) override { return FALSE; }
  BOOL WriteDc(const CGuid&) const override { return FALSE; }
  BOOL WriteAc(const CGuid&) const override { return FALSE; }
};
