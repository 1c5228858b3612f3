// The device-control codes of the device: device type 0, FILE_READ_ACCESS,
// METHOD_BUFFERED, functions 0x803 to 0x814.
#pragma once
#include "win_device.h"

constexpr ULONG ZoltControlCode(ULONG function) {
  return CTL_CODE(0, function, METHOD_BUFFERED, FILE_READ_ACCESS);
}

inline constexpr ULONG IOCTL_ZOLT_DEVICE_SWITCHES = ZoltControlCode(0x803);
inline constexpr ULONG IOCTL_ZOLT_ISSC_SWITCH = ZoltControlCode(0x804);
inline constexpr ULONG IOCTL_ZOLT_AIRPLANE_MODE = ZoltControlCode(0x805);
inline constexpr ULONG IOCTL_ZOLT_BATTERY_STATUS = ZoltControlCode(0x809);
inline constexpr ULONG IOCTL_ZOLT_EBL_STATUS = ZoltControlCode(0x80C);
inline constexpr ULONG IOCTL_ZOLT_EBL_SWITCH = ZoltControlCode(0x80D);
inline constexpr ULONG IOCTL_ZOLT_BATTERY_HEALTH = ZoltControlCode(0x810);
inline constexpr ULONG IOCTL_ZOLT_POLL_NOTIFICATION = ZoltControlCode(0x811);
inline constexpr ULONG IOCTL_ZOLT_BATTERY_TEXT = ZoltControlCode(0x812);
inline constexpr ULONG IOCTL_ZOLT_BATTERY_NONREPLACEABLE = ZoltControlCode(0x813);
inline constexpr ULONG IOCTL_ZOLT_BATTERY_EXT_FLAG = ZoltControlCode(0x814);
static_assert(IOCTL_ZOLT_DEVICE_SWITCHES == 0x600C && IOCTL_ZOLT_BATTERY_EXT_FLAG == 0x6050);
