// The processor subgroup: the processor speed as four steps, and the system
// cooling policy.
#pragma once
#include "settings/CCpuSpeedPowerSetting.h"
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CSubGroup.h"

class CProcessor : public CSubGroup {
 public:
  CProcessor();
  ~CProcessor() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // The processor speed as the old records' dynamic throttle. Reads are TRUE
  // when both items were valid; the write makes both writes and is TRUE when
  // both succeeded. No other field is touched.
  BOOL ReadProcessorPolicy(MACHINE_PROCESSOR_POWER_POLICY& policy);
  BOOL ReadPolicy(POWER_POLICY& policy);
  BOOL WritePolicy(const POWER_POLICY& policy);

  CCpuSpeedPowerSetting m_cpuSpeed;
  CRegularIndexPowerSetting m_coolingPolicy;

 private:
  BOOL ReadThrottles(UCHAR& ac, UCHAR& dc);
};
