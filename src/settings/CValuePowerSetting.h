// A setting whose AC and DC values are plain numbers (time-outs, percentages,
// levels), read and written through the setting's one value item and in that
// item's unit.
#pragma once
#include "settings/CPowerSetting.h"
#include "settings/CValueItem.h"

class CValuePowerSetting : public CPowerSetting {
 public:
  virtual BOOL CheckAcAccess() = 0;
  virtual BOOL CheckDcAccess() = 0;
  virtual CValueItem* GetValueItem() = 0;
  // Never null. Both answer the setting's own value item (or the shared
  // invalid one), so a caller takes the number before it asks for the other.
  virtual CValueItem* GetDcItem() = 0;
  virtual CValueItem* GetAcItem() = 0;
  virtual BOOL WriteDcValue(UINT value) = 0;
  virtual BOOL WriteAcValue(UINT value) = 0;
  virtual void SetPendingAc(UINT value) = 0;
  virtual void SetPendingDc(UINT value) = 0;
  // Writes the pending AC value, then the pending DC value.
  virtual void ApplyPending() = 0;
  virtual void CopyPendingTo(CValuePowerSetting& other) = 0;
};
