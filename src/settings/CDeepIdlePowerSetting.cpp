#include "settings/CDeepIdlePowerSetting.h"

#include "win_powrprof.h"

CDeepIdlePowerSetting::CDeepIdlePowerSetting()
    : CRegularValuePowerSetting(CGuid(GUID_NVIDIA_GPU_SUBGROUP), CGuid(GUID_NVIDIA_GPU_DEEP_IDLE), 0) {}
