#include "settings/CHardDisk.h"

namespace {
constexpr UINT kMinutes = 1;
}  // namespace

CHardDisk::CHardDisk()
    : CSubGroup(GUID_DISK_SUBGROUP),
      m_powerDownTimeout(CGuid(GUID_DISK_SUBGROUP), CGuid(GUID_DISK_POWERDOWN_TIMEOUT), kMinutes) {
  AddSettings({&m_powerDownTimeout});
}

CHardDisk::~CHardDisk() = default;

BOOL CHardDisk::ReadPolicy(POWER_POLICY& policy) const {
  UINT ac = 0;
  UINT dc = 0;
  const BOOL acRead = ReadPolicyValue(GUID_DISK_POWERDOWN_TIMEOUT, PowerLine::Ac, &ac);
  const BOOL dcRead = ReadPolicyValue(GUID_DISK_POWERDOWN_TIMEOUT, PowerLine::Dc, &dc);
  policy.user.SpindownTimeoutAc = ac;
  policy.user.SpindownTimeoutDc = dc;
  return acRead && dcRead ? TRUE : FALSE;
}

BOOL CHardDisk::WritePolicy(const POWER_POLICY& policy) const {
  const BOOL acWritten = WritePolicyValue(GUID_DISK_POWERDOWN_TIMEOUT, PowerLine::Ac, policy.user.SpindownTimeoutAc);
  const BOOL dcWritten = WritePolicyValue(GUID_DISK_POWERDOWN_TIMEOUT, PowerLine::Dc, policy.user.SpindownTimeoutDc);
  return acWritten && dcWritten ? TRUE : FALSE;
}
