/*
 * Translates the processor speed between the index of its setting and the dynamic throttle of the
 * old policy records. Reads for both record types go through ReadThrottles, and one table gives
 * the mapping in both directions. The cooling policy is grouped here but takes no part in these
 * records.
 */
#include "settings/CProcessor.h"

#include <iterator>

namespace {

// The speed steps run from full speed (0) to the slowest (3); the throttle
// policies they stand for are not in that order.
constexpr UCHAR kThrottleOfIndex[] = {PO_THROTTLE_NONE, PO_THROTTLE_ADAPTIVE, PO_THROTTLE_CONSTANT,
                                      PO_THROTTLE_DEGRADE};

// Index 1 gives PO_THROTTLE_ADAPTIVE; an index past the table gives 0, which is PO_THROTTLE_NONE.
UCHAR ThrottleOfIndex(UINT index) { return index < std::size(kThrottleOfIndex) ? kThrottleOfIndex[index] : 0; }

// The way back: PO_THROTTLE_CONSTANT gives 2, and an unlisted throttle counts as full speed, index
// 0.
UINT IndexOfThrottle(UCHAR throttle) {
  for (UINT index = 0; index < std::size(kThrottleOfIndex); ++index) {
    if (kThrottleOfIndex[index] == throttle) return index;
  }
  return 0;
}

}  // namespace

CProcessor::CProcessor()
    : CSubGroup(GUID_PROCESSOR_SETTINGS_SUBGROUP),
      m_coolingPolicy(CGuid(GUID_PROCESSOR_SETTINGS_SUBGROUP), CGuid(GUID_SYSTEM_COOLING_POLICY)) {
  AddSettings({&m_cpuSpeed, &m_coolingPolicy});
}

CProcessor::~CProcessor() = default;

BOOL CProcessor::ReadThrottles(UCHAR& ac, UCHAR& dc) {
  const CIndexItem* acItem = m_cpuSpeed.GetAcItem();
  ac = ThrottleOfIndex(acItem->GetIndex());
  const BOOL acValid = acItem->IsValid();
  const CIndexItem* dcItem = m_cpuSpeed.GetDcItem();
  dc = ThrottleOfIndex(dcItem->GetIndex());
  return acValid && dcItem->IsValid() ? TRUE : FALSE;
}

BOOL CProcessor::ReadProcessorPolicy(MACHINE_PROCESSOR_POWER_POLICY& policy) {
  return ReadThrottles(policy.ProcessorPolicyAc.DynamicThrottle, policy.ProcessorPolicyDc.DynamicThrottle);
}

BOOL CProcessor::ReadPolicy(POWER_POLICY& policy) {
  return ReadThrottles(policy.user.ThrottlePolicyAc, policy.user.ThrottlePolicyDc);
}

BOOL CProcessor::WritePolicy(const POWER_POLICY& policy) {
  const BOOL acWritten = m_cpuSpeed.WriteAcIndex(IndexOfThrottle(policy.user.ThrottlePolicyAc));
  // Made before the results are combined, so that a failed AC write does not skip the DC write.
  const BOOL dcWritten = m_cpuSpeed.WriteDcIndex(IndexOfThrottle(policy.user.ThrottlePolicyDc));
  return acWritten && dcWritten ? TRUE : FALSE;
}
