// Lists and switches the refresh rates of the primary display. Every result
// is a Win32 error code, 0 meaning success.
#pragma once
#include "platform/CZoltExtDll.h"

class CDisplayAccessor : public CZoltExtDll {
 public:
  // Capability bit: the accessor lists and switches refresh rates.
  static constexpr UINT kRefreshRates = 4;
  // The rates known to the system, in the order of the rates array.
  static constexpr BYTE kKnownRates[3] = {60, 50, 40};

  virtual DWORD GetCapabilities(UINT* capabilities) = 0;
  // rates[i] is kKnownRates[i] when the current mode offers it, else 0.
  virtual DWORD GetAvailableRates(BYTE rates[3]) = 0;
  virtual DWORD GetCurrentRate(UINT* hertz) = 0;
  virtual DWORD SetRate(UINT hertz) = 0;
};
