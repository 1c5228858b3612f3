// The refresh rates the display offers at its current mode, as the
// controller and the minimum-refresh-rate item need them.
#pragma once
#include <memory>

#include "platform/CZoltExtDll.h"

class CDisplayAccessor;

class CZoltExtDllOEMDsp : public CZoltExtDll {
 public:
  CZoltExtDllOEMDsp();
  ~CZoltExtDllOEMDsp() override;

  UINT GetCapabilities() const { return m_capabilities; }
  // 60, 50 and 40 when offered, else 0, as the accessor read them.
  const BYTE* GetRates() const { return m_rates; }
  // Both 0 unless at least two of the known rates are offered.
  DWORD GetRateCount() const { return m_rateCount; }
  DWORD GetRateMask() const { return m_rateMask; }
  CDisplayAccessor* GetAccessor() const { return m_accessor.get(); }

 private:
  UINT m_capabilities = 0;
  BYTE m_rates[3] = {};
  DWORD m_rateCount = 0;
  DWORD m_rateMask = 0;
  std::unique_ptr<CDisplayAccessor> m_accessor;
};
