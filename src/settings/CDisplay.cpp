#include "settings/CDisplay.h"

namespace {
constexpr UINT kPlainValue = 0;
constexpr UINT kMinutes = 1;
const CGuid kSubgroup(GUID_VIDEO_SUBGROUP);
}  // namespace

CDisplay::CDisplay()
    : CSubGroup(GUID_VIDEO_SUBGROUP),
      m_displayOffTimeout(kSubgroup, CGuid(GUID_VIDEO_POWERDOWN_TIMEOUT), kMinutes),
      m_adaptiveDisplayOff(kSubgroup, CGuid(GUID_VIDEO_ADAPTIVE_POWERDOWN)),
      m_brightness(CGuid(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS)),
      m_dimBrightness(CGuid(GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS)),
      m_dimTimeout(kSubgroup, CGuid(GUID_VIDEO_DIM_TIMEOUT), kPlainValue),
      m_adaptiveBrightness(kSubgroup, CGuid(GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS)),
      m_brightnessPercent(kSubgroup, CGuid(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), kPlainValue),
      m_dimBrightnessPercent(kSubgroup, CGuid(GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS), kPlainValue) {
  AddSettings({&m_displayOffTimeout, &m_adaptiveDisplayOff, &m_brightness, &m_dimBrightness, &m_dimTimeout,
               &m_adaptiveBrightness, &m_brightnessPercent, &m_dimBrightnessPercent});
}

CDisplay::~CDisplay() = default;

BOOL CDisplay::ReadPolicy(POWER_POLICY& policy) const {
  UINT ac = 0;
  UINT dc = 0;
  const BOOL acRead = ReadPolicyValue(GUID_VIDEO_POWERDOWN_TIMEOUT, PowerLine::Ac, &ac);
  const BOOL dcRead = ReadPolicyValue(GUID_VIDEO_POWERDOWN_TIMEOUT, PowerLine::Dc, &dc);
  policy.user.VideoTimeoutAc = ac;
  policy.user.VideoTimeoutDc = dc;
  return acRead && dcRead ? TRUE : FALSE;
}

BOOL CDisplay::WritePolicy(const POWER_POLICY& policy) const {
  const BOOL acWritten = WritePolicyValue(GUID_VIDEO_POWERDOWN_TIMEOUT, PowerLine::Ac, policy.user.VideoTimeoutAc);
  const BOOL dcWritten = WritePolicyValue(GUID_VIDEO_POWERDOWN_TIMEOUT, PowerLine::Dc, policy.user.VideoTimeoutDc);
  return acWritten && dcWritten ? TRUE : FALSE;
}
