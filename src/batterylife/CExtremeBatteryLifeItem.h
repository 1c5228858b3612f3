// One change of the Extreme Battery Life mode. An item saves what it will
// overwrite under "Original", makes its change, and undoes it from the saved
// values. Its enable value (the user's choice) and its Result value (the
// outcome of the last switch) share the item's value name.
#pragma once
#include "windows.h"

class CExtremeBatteryLifeItem {
 public:
  CExtremeBatteryLifeItem() = default;
  CExtremeBatteryLifeItem(const CExtremeBatteryLifeItem&) = delete;
  CExtremeBatteryLifeItem& operator=(const CExtremeBatteryLifeItem&) = delete;
  virtual ~CExtremeBatteryLifeItem() = default;

  virtual BOOL IsCapable() = 0;
  // The enable value when capable; 0 without reading when not.
  virtual DWORD IsEnabled();
  virtual BOOL IsEstimable() = 0;
  // Writes the enable value when capable; 0 and nothing written when not.
  virtual BOOL SetEnabled(DWORD value);
  // In the unit of WattageForCalc; 0 when not estimable or nothing is saved.
  virtual DWORD GetSavedPower() = 0;
  // Records under "Original" what Apply will overwrite; runs whatever IsEnabled says.
  virtual BOOL SaveOriginal() = 0;
  // Returns 1 at once, doing nothing, when the item is not enabled.
  virtual BOOL Apply() = 0;
  // Undoes the change from the saved values. The group calls it only for an
  // item whose Result says its change is in place, so it does not ask
  // IsEnabled: a user who disables the item while the mode is on still gets
  // the original back.
  virtual BOOL Restore() = 0;
  // The Result value when capable (its default when absent); 0 when not.
  virtual DWORD GetResult();
  // Always writes: the value when capable, 0 when not.
  virtual BOOL SetResult(DWORD value);

  // The name of the item's enable and Result values.
  virtual LPCWSTR GetValueName() const = 0;

 protected:
  // What GetResult answers for a capable item that has no Result value yet.
  virtual DWORD GetResultDefault() const { return 0; }
};
