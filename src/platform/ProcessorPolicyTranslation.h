// The processor policy record of a scheme by index, through the processor
// group of that scheme: only the DynamicThrottle bytes take part, as the
// group's processor-speed index.
//
// Processor is the processor group: IsAvailable(), SetScheme(const CGuid&),
// ReadProcessorPolicy(MACHINE_PROCESSOR_POWER_POLICY&) and its processor-speed
// setting m_cpuSpeed with WriteDcIndex(UINT) and WriteAcIndex(UINT).
#pragma once
#include "platform/CPowerSchemeTable.h"
#include "platform/GuidTextAndMarkers.h"
#include "windows.h"

namespace policy_translation {

// The processor-speed setting lists its indexes as none, adaptive, constant, degrade.
inline UINT ThrottleToSpeedIndex(UCHAR throttle) {
  switch (throttle) {
    case PO_THROTTLE_ADAPTIVE:
      return 1;
    case PO_THROTTLE_CONSTANT:
      return 2;
    case PO_THROTTLE_DEGRADE:
      return 3;
    default:
      return 0;
  }
}

// Index 1 asks whether the machine offers processor settings at all; the
// record is then left as it is, whatever scheme index 1 names.
template <class Processor>
BOOL ReadProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY& policy) {
  Processor group;
  if (index == 1) return group.IsAvailable();
  const CGuid scheme = CPowerSchemeTable::GetInstance().IndexToGuid(index);
  if (scheme == MissingSchemeGuid()) return FALSE;
  group.SetScheme(scheme);
  return group.ReadProcessorPolicy(policy);
}

// Both values are written, DC first, also when one fails.
template <class Processor>
BOOL WriteProcessorPwrScheme(UINT index, const MACHINE_PROCESSOR_POWER_POLICY& policy) {
  const CGuid scheme = CPowerSchemeTable::GetInstance().IndexToGuid(index);
  if (scheme == MissingSchemeGuid()) return FALSE;
  Processor group;
  group.SetScheme(scheme);
  const BOOL dc = group.m_cpuSpeed.WriteDcIndex(ThrottleToSpeedIndex(policy.ProcessorPolicyDc.DynamicThrottle));
  const BOOL ac = group.m_cpuSpeed.WriteAcIndex(ThrottleToSpeedIndex(policy.ProcessorPolicyAc.DynamicThrottle));
  return dc != FALSE && ac != FALSE ? TRUE : FALSE;
}

}  // namespace policy_translation
