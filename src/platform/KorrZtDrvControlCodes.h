// The control codes of the maker's kernel power driver ("\\.\KorrZtDrv"):
// device type 0x22, buffered, any access. Unless noted, one u32 input word and
// one u32 answer word.
#pragma once
#include "windows.h"

constexpr DWORD KorrZtControlCode(DWORD function) {
  return CTL_CODE(FILE_DEVICE_UNKNOWN, function, METHOD_BUFFERED, FILE_ANY_ACCESS);
}

// Input: a sub-query. 0, 1 and 4 answer the fan-control probe, 2 the fan-control
// word (bits 0-7 AC pair, 8-15 DC pair).
inline constexpr DWORD IOCTL_KZT_FAN_CONTROL_QUERY = KorrZtControlCode(0x92A);
inline constexpr DWORD KZT_FAN_PROBE_CAPS = 0;
inline constexpr DWORD KZT_FAN_PROBE_MODES = 1;
inline constexpr DWORD KZT_FAN_CONTROL_WORD = 2;
inline constexpr DWORD KZT_FAN_PROBE_OPTION = 4;

// Input 0: the processor-speed flags. Input with a mode nibble in bits 16-19
// and a pair byte in the low byte: the pair probe, refused by an answer whose
// low byte or bits 8-15 are 0xFF.
inline constexpr DWORD IOCTL_KZT_SPEED_FLAGS = KorrZtControlCode(0x92B);
inline constexpr DWORD KZT_SPEED_TURBO_PRESENT = 1u << 24;
inline constexpr DWORD KZT_SPEED_TURBO_OFF = 1u << 25;
inline constexpr DWORD KZT_SPEED_STATE_REPORTED = 1u << 27;
inline constexpr DWORD KZT_SPEED_BIT28 = 1u << 28;

// Input: the fan-control word, bit 16 = 1 to switch turbo off, bit 18 from
// bit 28 of the speed flags.
inline constexpr DWORD IOCTL_KZT_FAN_CONTROL_SET = KorrZtControlCode(0x92C);
inline constexpr DWORD KZT_FAN_WORD_TURBO_OFF = 1u << 16;
inline constexpr DWORD KZT_FAN_WORD_BIT18 = 1u << 18;

// Input 0: which power figures the driver reports.
inline constexpr DWORD IOCTL_KZT_POWER_CAPABILITIES = KorrZtControlCode(0x950);
// u32 query id in, 32-byte answer out.
inline constexpr DWORD IOCTL_KZT_POWER_FIGURES = KorrZtControlCode(0x951);
// Two u32 input words, 8 and 1; the answer is ignored.
inline constexpr DWORD IOCTL_KZT_OPTICAL_DRIVE_POWER_ON = KorrZtControlCode(0x952);

inline constexpr DWORD IOCTL_KZT_C4_SUPPORT = KorrZtControlCode(0x955);
inline constexpr DWORD IOCTL_KZT_C4_QUERY = KorrZtControlCode(0x956);
inline constexpr DWORD IOCTL_KZT_C4_SET = KorrZtControlCode(0x957);
inline constexpr DWORD KZT_C4_ON = 4;
inline constexpr DWORD KZT_C4_OFF = 3;

// Bit 0 of the answer: the controller's kernel-driver flag.
inline constexpr DWORD IOCTL_KZT_DRIVER_FLAG = KorrZtControlCode(0x967);

// Input KZT_SWITCH_READ reads the switch word; the word with KZT_SWITCH_WRITE
// set writes its two switches.
inline constexpr DWORD IOCTL_KZT_DEVICE_SWITCHES = KorrZtControlCode(0x96D);
inline constexpr DWORD KZT_SWITCH_READ = 0x10000;
inline constexpr DWORD KZT_SWITCH_WRITE = 1u << 24;
inline constexpr DWORD KZT_SWITCH_PRESENT = 1u << 11;
inline constexpr DWORD KZT_SWITCH_FIRST = 1u << 17;
inline constexpr DWORD KZT_SWITCH_SECOND = 1u << 4;

// Bit 0 of the answer: Smart Connect supported by the driver.
inline constexpr DWORD IOCTL_KZT_SMART_CONNECT = KorrZtControlCode(0x99C);
// The fast-flash-standby state word: bit 0 enabled, bit 4 supported, bits 8-23
// and 24-30 the driver's two parameters.
inline constexpr DWORD IOCTL_KZT_FLASH_STANDBY_QUERY = KorrZtControlCode(0x99E);
inline constexpr DWORD IOCTL_KZT_FLASH_STANDBY_SET = KorrZtControlCode(0x99F);

static_assert(IOCTL_KZT_FAN_CONTROL_QUERY == 0x2224A8 && IOCTL_KZT_SPEED_FLAGS == 0x2224AC &&
              IOCTL_KZT_FAN_CONTROL_SET == 0x2224B0);
static_assert(IOCTL_KZT_POWER_CAPABILITIES == 0x222540 && IOCTL_KZT_POWER_FIGURES == 0x222544 &&
              IOCTL_KZT_OPTICAL_DRIVE_POWER_ON == 0x222548);
static_assert(IOCTL_KZT_C4_SUPPORT == 0x222554 && IOCTL_KZT_C4_QUERY == 0x222558 && IOCTL_KZT_C4_SET == 0x22255C);
static_assert(IOCTL_KZT_DRIVER_FLAG == 0x22259C && IOCTL_KZT_DEVICE_SWITCHES == 0x2225B4);
static_assert(IOCTL_KZT_SMART_CONNECT == 0x222670 && IOCTL_KZT_FLASH_STANDBY_QUERY == 0x222678 &&
              IOCTL_KZT_FLASH_STANDBY_SET == 0x22267C);
