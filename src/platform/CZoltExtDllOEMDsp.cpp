#include "platform/CZoltExtDllOEMDsp.h"

#include "settings/CDisplayAccessorFactory.h"

CZoltExtDllOEMDsp::CZoltExtDllOEMDsp() {
  CDisplayAccessorFactory factory;
  m_accessor.reset(factory.CreateAccessor());
  // Unread values stay 0, which offers no rate.
  m_accessor->GetCapabilities(&m_capabilities);
  m_accessor->GetAvailableRates(m_rates);
  if ((m_capabilities & CDisplayAccessor::kRefreshRates) == 0) return;
  for (DWORD i = 0; i < 3; ++i) {
    if (m_rates[i] != 0) {
      m_rateMask |= 1u << i;
      ++m_rateCount;
    }
  }
  // A single rate leaves nothing to switch between.
  if (m_rateCount < 2) {
    m_rateCount = 0;
    m_rateMask = 0;
  }
}

CZoltExtDllOEMDsp::~CZoltExtDllOEMDsp() = default;
