// The power-scheme library's GUID-based scheme and setting functions, the
// well-known scheme, subgroup and setting GUIDs, and the power information
// call. The system reaches the functions through GetProcAddress on
// "POWRPROF.DLL" with the pointer types below; sizes are in bytes throughout.
#pragma once
#include <cstddef>
#include "win_types.h"
#include "win_guid.h"
#include "win_registry.h"

using NTSTATUS = LONG;
#ifndef STATUS_SUCCESS
// The cast makes the codes signed like the function result. STATUS_SUCCESS is 0 and the failures
// below have the top bit set, so they turn negative: 0xC000000D becomes -1073741811. A test for
// failure can therefore be a test for less than 0.
#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#endif
#ifndef STATUS_INVALID_PARAMETER
#define STATUS_INVALID_PARAMETER (static_cast<NTSTATUS>(0xC000000DL))
#endif
#ifndef STATUS_BUFFER_TOO_SMALL
#define STATUS_BUFFER_TOO_SMALL (static_cast<NTSTATUS>(0xC0000023L))
#endif

// What PowerEnumerate lists and what PowerSettingAccessCheck checks.
enum POWER_DATA_ACCESSOR {
  // Consecutive numbers, not flags, though the parameter is called AccessFlags: ORing 1 and 2
  // gives 3, which is ACCESS_DESCRIPTION. Pass exactly one.
  ACCESS_AC_POWER_SETTING_INDEX = 0,
  ACCESS_DC_POWER_SETTING_INDEX = 1,
  ACCESS_FRIENDLY_NAME = 2,
  ACCESS_DESCRIPTION = 3,
  ACCESS_POSSIBLE_POWER_SETTING = 4,
  ACCESS_POSSIBLE_POWER_SETTING_FRIENDLY_NAME = 5,
  ACCESS_POSSIBLE_POWER_SETTING_DESCRIPTION = 6,
  ACCESS_DEFAULT_AC_POWER_SETTING = 7,
  ACCESS_DEFAULT_DC_POWER_SETTING = 8,
  ACCESS_POSSIBLE_VALUE_MIN = 9,
  ACCESS_POSSIBLE_VALUE_MAX = 10,
  ACCESS_POSSIBLE_VALUE_INCREMENT = 11,
  ACCESS_POSSIBLE_VALUE_UNITS = 12,
  ACCESS_ICON_RESOURCE = 13,
  ACCESS_DEFAULT_SECURITY_DESCRIPTOR = 14,
  ACCESS_ATTRIBUTES = 15,
  ACCESS_SCHEME = 16,
  ACCESS_SUBGROUP = 17,
  ACCESS_INDIVIDUAL_SETTING = 18,
  ACCESS_ACTIVE_SCHEME = 19,
  ACCESS_CREATE_SCHEME = 20,
};
using PPOWER_DATA_ACCESSOR = POWER_DATA_ACCESSOR*;

// Setting attributes (PowerReadSettingAttributes).
#define ATTRIBUTE_HIDE 0x00000001u
// Attributes are bits, so test with AND; a result of 3 has both set. PowerReadSettingAttributes
// returns them directly as its DWORD, not through a pointer, so its result is not an error code
// like those of the other functions.
#define ATTRIBUTE_SHOW_AOAC 0x00000002u

// Schemes.
inline constexpr GUID ALL_POWERSCHEMES_GUID{0x68A1E95E, 0x13EA, 0x41E1, {0x80, 0x11, 0x0C, 0x49, 0x6C, 0xA4, 0x90, 0xB0}};
// The names speak of savings, not of speed: GUID_TYPICAL_POWER_SAVINGS is the balanced scheme,
// GUID_MAX_POWER_SAVINGS the power saver and GUID_MIN_POWER_SAVINGS high performance. As inline
// constexpr objects they have one address across source files and can be passed straight to the
// const GUID* parameters below. Compare GUIDs by value all the same, since those that come from
// the system lie elsewhere.
inline constexpr GUID GUID_TYPICAL_POWER_SAVINGS{0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}};
inline constexpr GUID GUID_MAX_POWER_SAVINGS{0xA1841308, 0x3541, 0x4FAB, {0xBC, 0x81, 0xF7, 0x15, 0x56, 0xF2, 0x0B, 0x4A}};
inline constexpr GUID GUID_MIN_POWER_SAVINGS{0x8C5E7FDA, 0xE8BF, 0x4A96, {0x9A, 0x85, 0xA6, 0xE2, 0x3A, 0x8C, 0x63, 0x5C}};

// Settings outside any subgroup.
inline constexpr GUID NO_SUBGROUP_GUID{0xFEA3413E, 0x7E05, 0x4911, {0x9A, 0x71, 0x70, 0x03, 0x31, 0xF1, 0xC2, 0x94}};
inline constexpr GUID GUID_LOCK_CONSOLE_ON_WAKE{0x0E796BDB, 0x100D, 0x47D6, {0xA2, 0xD5, 0xF7, 0xD2, 0xDA, 0xA5, 0x1F, 0x51}};

// Hard disk.
inline constexpr GUID GUID_DISK_SUBGROUP{0x0012EE47, 0x9041, 0x4B5D, {0x9B, 0x77, 0x53, 0x5F, 0xBA, 0x8B, 0x14, 0x42}};
// A setting is addressed by its subgroup and its own GUID together, so this one goes with
// GUID_DISK_SUBGROUP; the groups below are ordered the same way, subgroup first.
inline constexpr GUID GUID_DISK_POWERDOWN_TIMEOUT{0x6738E2C4, 0xE8A5, 0x4A42, {0xB1, 0x6A, 0xE0, 0x40, 0xE7, 0x69, 0x75, 0x6E}};

// Desktop background.
inline constexpr GUID GUID_DESKTOP_BACKGROUND_SUBGROUP{0x0D7DBAE2, 0x4294, 0x402A, {0xBA, 0x8E, 0x26, 0x77, 0x7E, 0x84, 0x88, 0xCD}};
inline constexpr GUID GUID_DESKTOP_SLIDESHOW{0x309DCE9B, 0xBEF4, 0x4119, {0x99, 0x21, 0xA8, 0x51, 0xFB, 0x12, 0xF0, 0xF4}};

// Sleep.
inline constexpr GUID GUID_SLEEP_SUBGROUP{0x238C9FA8, 0x0AAD, 0x41ED, {0x83, 0xF4, 0x97, 0xBE, 0x24, 0x2C, 0x8F, 0x20}};
inline constexpr GUID GUID_STANDBY_TIMEOUT{0x29F6C1DB, 0x86DA, 0x48C5, {0x9F, 0xDB, 0xF2, 0xB6, 0x7B, 0x1F, 0x44, 0xDA}};
inline constexpr GUID GUID_HIBERNATE_TIMEOUT{0x9D7815A6, 0x7EE4, 0x497E, {0x88, 0x88, 0x51, 0x5A, 0x05, 0xF0, 0x23, 0x64}};
inline constexpr GUID GUID_HIBERNATE_FASTS4_POLICY{0x94AC6D29, 0x73CE, 0x41A6, {0x80, 0x9F, 0x63, 0x63, 0xBA, 0x21, 0xB4, 0x7E}};
inline constexpr GUID GUID_CRITICAL_POWER_TRANSITION{0xB7A27025, 0xE569, 0x46C2, {0xA5, 0x04, 0x2B, 0x96, 0xCA, 0xD2, 0x25, 0xA1}};
inline constexpr GUID GUID_ALLOW_RTC_WAKE{0xBD3B718A, 0x0680, 0x4D9D, {0x8A, 0xB2, 0xE1, 0xD2, 0xB4, 0xAC, 0x80, 0x6D}};

// Buttons and lid.
inline constexpr GUID GUID_SYSTEM_BUTTON_SUBGROUP{0x4F971E89, 0xEEBD, 0x4455, {0xA8, 0xDE, 0x9E, 0x59, 0x04, 0x0E, 0x73, 0x47}};
// The button and lid actions are counterparts of the PowerButton, SleepButton and LidClose entries
// of GLOBAL_USER_POWER_POLICY. There each has an Ac and a Dc field; here one GUID serves both and
// the function called, AC or DC, picks the side. The stored number is an index into the setting's
// possible values, not a POWER_ACTION.
inline constexpr GUID GUID_POWERBUTTON_ACTION{0x7648EFA3, 0xDD9C, 0x4E3E, {0xB5, 0x66, 0x50, 0xF9, 0x29, 0x38, 0x62, 0x80}};
inline constexpr GUID GUID_SLEEPBUTTON_ACTION{0x96996BC0, 0xAD50, 0x47EC, {0x92, 0x3B, 0x6F, 0x41, 0x87, 0x4D, 0xD9, 0xEB}};
inline constexpr GUID GUID_USERINTERFACEBUTTON_ACTION{0xA7066653, 0x8D6C, 0x40A8, {0x91, 0x0E, 0xA1, 0xF5, 0x4B, 0x84, 0xC7, 0xE5}};
inline constexpr GUID GUID_LIDCLOSE_ACTION{0x5CA83367, 0x6E45, 0x459F, {0xA2, 0x7B, 0x47, 0x6B, 0x1D, 0x01, 0xC9, 0x36}};

// Processor.
inline constexpr GUID GUID_PROCESSOR_SETTINGS_SUBGROUP{0x54533251, 0x82BE, 0x4824, {0x96, 0xC1, 0x47, 0xB6, 0x0B, 0x74, 0x0D, 0x00}};
inline constexpr GUID GUID_PROCESSOR_THROTTLE_MINIMUM{0x893DEE8E, 0x2BEF, 0x41E0, {0x89, 0xC6, 0xB5, 0x5D, 0x09, 0x29, 0x96, 0x4C}};
inline constexpr GUID GUID_PROCESSOR_THROTTLE_MAXIMUM{0xBC5038F7, 0x23E0, 0x4960, {0x96, 0xDA, 0x33, 0xAB, 0xAF, 0x59, 0x35, 0xEC}};
inline constexpr GUID GUID_SYSTEM_COOLING_POLICY{0x94D3A615, 0xA899, 0x4AC5, {0xAE, 0x2B, 0xE4, 0xD8, 0xF6, 0x34, 0x36, 0x7F}};

// Display.
inline constexpr GUID GUID_VIDEO_SUBGROUP{0x7516B95F, 0xF776, 0x4464, {0x8C, 0x53, 0x06, 0x16, 0x7F, 0x40, 0xCC, 0x99}};
inline constexpr GUID GUID_VIDEO_POWERDOWN_TIMEOUT{0x3C0BC021, 0xC8A8, 0x4E07, {0xA9, 0x73, 0x6B, 0x14, 0xCB, 0xCB, 0x2B, 0x7E}};
inline constexpr GUID GUID_VIDEO_ADAPTIVE_POWERDOWN{0x90959D22, 0xD6A1, 0x49B9, {0xAF, 0x93, 0xBC, 0xE8, 0x85, 0xAD, 0x33, 0x5B}};
inline constexpr GUID GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS{0xADED5E82, 0xB909, 0x4619, {0x99, 0x49, 0xF5, 0xD7, 0x1D, 0xAC, 0x0B, 0xCB}};
inline constexpr GUID GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS{0xF1FBFDE2, 0xA960, 0x4165, {0x9F, 0x88, 0x50, 0x66, 0x79, 0x11, 0xCE, 0x96}};
inline constexpr GUID GUID_VIDEO_DIM_TIMEOUT{0x17AAA29B, 0x8B43, 0x4B94, {0xAA, 0xFE, 0x35, 0xF6, 0x4D, 0xAA, 0xF1, 0xEE}};
inline constexpr GUID GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS{0xFBD9AA66, 0x9553, 0x4097, {0xBA, 0x44, 0xED, 0x6E, 0x9D, 0x65, 0xEA, 0xB8}};

// Battery.
inline constexpr GUID GUID_BATTERY_SUBGROUP{0xE73A048D, 0xBF27, 0x4F12, {0x97, 0x31, 0x8B, 0x20, 0x76, 0xE8, 0x89, 0x1F}};
// The discharge settings come in threes, action, level and flags. The suffix is the slot number in
// DischargePolicy: _0 is DISCHARGE_POLICY_CRITICAL and _1 is DISCHARGE_POLICY_LOW. The record's
// slots 2 and 3 have no GUIDs here.
inline constexpr GUID GUID_BATTERY_DISCHARGE_ACTION_0{0x637EA02F, 0xBBCB, 0x4015, {0x8E, 0x2C, 0xA1, 0xC7, 0xB9, 0xC0, 0xB5, 0x46}};
inline constexpr GUID GUID_BATTERY_DISCHARGE_LEVEL_0{0x9A66D8D7, 0x4FF7, 0x4EF9, {0xB5, 0xA2, 0x5A, 0x32, 0x6C, 0xA2, 0xA4, 0x69}};
inline constexpr GUID GUID_BATTERY_DISCHARGE_FLAGS_0{0x5DBB7C9F, 0x38E9, 0x40D2, {0x97, 0x49, 0x4F, 0x8A, 0x0E, 0x9F, 0x64, 0x0F}};
inline constexpr GUID GUID_BATTERY_DISCHARGE_ACTION_1{0xD8742DCB, 0x3E6A, 0x4B3C, {0xB3, 0xFE, 0x37, 0x46, 0x23, 0xCD, 0xCF, 0x06}};
inline constexpr GUID GUID_BATTERY_DISCHARGE_LEVEL_1{0x8183BA9A, 0xE910, 0x48DA, {0x87, 0x69, 0x14, 0xAE, 0x6D, 0xC1, 0x17, 0x0A}};
inline constexpr GUID GUID_BATTERY_DISCHARGE_FLAGS_1{0xBCDED951, 0x187B, 0x4D05, {0xBC, 0xCC, 0xF7, 0xE5, 0x19, 0x60, 0xC2, 0x58}};
inline constexpr GUID GUID_BATTERY_RESERVE_LEVEL{0xF3C5027D, 0xCD16, 0x4930, {0xAA, 0x6B, 0x90, 0xDB, 0x84, 0x4A, 0x8F, 0x00}};

// Graphics vendors' subgroups, offered only where their drivers are installed.
inline constexpr GUID GUID_INTEL_GRAPHICS_SUBGROUP{0x44F3BECA, 0xA7C0, 0x460E, {0x9D, 0xF2, 0xBB, 0x8B, 0x99, 0xE0, 0xCB, 0xA6}};
inline constexpr GUID GUID_INTEL_GRAPHICS_POWER_PLAN{0x3619C3F2, 0xAFB2, 0x4AFC, {0xB0, 0xE9, 0xE7, 0xFE, 0xF3, 0x72, 0xDE, 0x36}};
inline constexpr GUID GUID_NVIDIA_GPU_SUBGROUP{0x528259F7, 0x7BAE, 0x4F30, {0x83, 0x21, 0x8A, 0xFA, 0x6E, 0x15, 0x5C, 0x4C}};
inline constexpr GUID GUID_NVIDIA_GPU_DEEP_IDLE{0x524453B3, 0xD0F5, 0x41E1, {0x82, 0x4C, 0x58, 0x11, 0xF0, 0xF8, 0x77, 0xA4}};
inline constexpr GUID GUID_NVIDIA_HYBRID_GRAPHICS{0x332F614F, 0xC023, 0x47BD, {0xA7, 0x4D, 0x32, 0x4C, 0x7F, 0xE0, 0xAE, 0x2B}};
// Equal to GUID_NVIDIA_HYBRID_GRAPHICS except for the last byte, 0x2C against 0x2B, so a
// comparison has to cover the full 16 bytes.
inline constexpr GUID GUID_NVIDIA_DISCRETE_GPU_TIMEOUT{0x332F614F, 0xC023, 0x47BD, {0xA7, 0x4D, 0x32, 0x4C, 0x7F, 0xE0, 0xAE, 0x2C}};

// The scheme and setting functions. Root keys are ignored (the store is the
// machine's); a null scheme, subgroup or setting means "none" where a call
// allows it.
DWORD WINAPI PowerReadSettingAttributes(const GUID* SubGroupGuid, const GUID* PowerSettingGuid);
// Returns an error code, with ERROR_SUCCESS for access granted, so the result must not be read as
// a BOOL: 0 is the good case.
DWORD WINAPI PowerSettingAccessCheck(POWER_DATA_ACCESSOR AccessFlags, const GUID* PowerGuid);
// How many GUIDs are given decides whose name is read: the scheme alone gives the scheme's, with a
// subgroup the subgroup's, with a setting as well the setting's. Buffer is a byte pointer but
// receives UTF-16 text. *BufferSize is in and out: the room on entry, the size needed on return,
// with the terminating null, so a name of 8 characters takes (8 + 1) * 2 = 18. Call once for the
// size, then again with a buffer that large.
DWORD WINAPI PowerReadFriendlyName(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, UCHAR* Buffer, LPDWORD BufferSize);
// BufferSize goes in by value here and must count the terminating null. A character count in its
// place would pass about half of the text.
DWORD WINAPI PowerWriteFriendlyName(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, UCHAR* Buffer, DWORD BufferSize);
// Same choice of object and same two-call size protocol as PowerReadFriendlyName, so its pointer
// type below is an alias of that one's.
DWORD WINAPI PowerReadDescription(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                  const GUID* PowerSettingGuid, UCHAR* Buffer, LPDWORD BufferSize);
DWORD WINAPI PowerWriteDescription(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, UCHAR* Buffer, DWORD BufferSize);
// For a setting with a list of choices the DWORD is the position in that list, whose text
// PowerReadPossibleFriendlyName gives; for a range setting it is the value itself, between
// PowerReadValueMin and PowerReadValueMax.
DWORD WINAPI PowerReadACValueIndex(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, LPDWORD AcValueIndex);
// The battery side of the same setting. The two values are stored apart, so a change meant for
// both power sources needs both write calls.
DWORD WINAPI PowerReadDCValueIndex(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, LPDWORD DcValueIndex);
// Writes into the stored scheme. When that scheme is the active one, call PowerSetActiveScheme
// with its GUID afterwards to put the new value into effect.
DWORD WINAPI PowerWriteACValueIndex(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, DWORD AcValueIndex);
DWORD WINAPI PowerWriteDCValueIndex(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, DWORD DcValueIndex);
// Takes no scheme, because the choices belong to the setting and not to one scheme's use of it.
// Indexes start at 0; walk upwards until the call fails to list them.
DWORD WINAPI PowerReadPossibleFriendlyName(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid,
                                           const GUID* PowerSettingGuid, ULONG PossibleSettingIndex, UCHAR* Buffer,
                                           LPDWORD BufferSize);
// *Type is the value's registry type (REG_DWORD for the index settings' values).
DWORD WINAPI PowerReadPossibleValue(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, PULONG Type, ULONG PossibleSettingIndex,
                                    UCHAR* Buffer, LPDWORD BufferSize);
// Minimum, maximum and increment describe a range setting and together give its permitted values:
// 0 to 100 in steps of 5 would be 21 of them. A setting with listed choices has no range, so check
// the result before using the output.
DWORD WINAPI PowerReadValueMax(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                               LPDWORD ValueMaximum);
DWORD WINAPI PowerReadValueMin(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                               LPDWORD ValueMinimum);
DWORD WINAPI PowerReadValueIncrement(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid,
                                     const GUID* PowerSettingGuid, LPDWORD ValueIncrement);
// The unit is text for display, so unlike the range calls this one fills a buffer, with the size
// protocol of PowerReadFriendlyName.
DWORD WINAPI PowerReadValueUnitsSpecifier(HKEY RootPowerKey, const GUID* SubGroupOfPowerSettingsGuid,
                                          const GUID* PowerSettingGuid, UCHAR* Buffer, LPDWORD BufferSize);
// *ActivePolicyGuid is allocated with LocalAlloc; the caller frees it with LocalFree.
DWORD WINAPI PowerGetActiveScheme(HKEY UserRootPowerKey, GUID** ActivePolicyGuid);
DWORD WINAPI PowerSetActiveScheme(HKEY UserRootPowerKey, const GUID* SchemeGuid);
// Lists schemes (ACCESS_SCHEME), a scheme's subgroups (ACCESS_SUBGROUP) or a
// subgroup's settings (ACCESS_INDIVIDUAL_SETTING) one GUID per index; a null
// Buffer asks for the size, which comes with ERROR_MORE_DATA.
DWORD WINAPI PowerEnumerate(HKEY RootPowerKey, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                            POWER_DATA_ACCESSOR AccessFlags, ULONG Index, UCHAR* Buffer, LPDWORD BufferSize);
// A null *DestinationSchemeGuid gets a new GUID allocated with LocalAlloc;
// otherwise the copy takes the GUID it points to.
DWORD WINAPI PowerDuplicateScheme(HKEY RootPowerKey, const GUID* SourceSchemeGuid, GUID** DestinationSchemeGuid);
// Removes the scheme from the store. A copy made by PowerDuplicateScheme is a stored scheme of its
// own: freeing its returned GUID with LocalFree does not remove it, this call does.
DWORD WINAPI PowerDeleteScheme(HKEY RootPowerKey, const GUID* SchemeGuid);

using PFN_PowerReadSettingAttributes = DWORD(WINAPI*)(const GUID*, const GUID*);
using PFN_PowerSettingAccessCheck = DWORD(WINAPI*)(POWER_DATA_ACCESSOR, const GUID*);
using PFN_PowerReadFriendlyName = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, LPDWORD);
using PFN_PowerWriteFriendlyName = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, DWORD);
using PFN_PowerReadDescription = PFN_PowerReadFriendlyName;
using PFN_PowerWriteDescription = PFN_PowerWriteFriendlyName;
using PFN_PowerReadACValueIndex = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, LPDWORD);
using PFN_PowerReadDCValueIndex = PFN_PowerReadACValueIndex;
using PFN_PowerWriteACValueIndex = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, DWORD);
using PFN_PowerWriteDCValueIndex = PFN_PowerWriteACValueIndex;
using PFN_PowerReadPossibleFriendlyName = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, ULONG, UCHAR*, LPDWORD);
using PFN_PowerReadPossibleValue = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, PULONG, ULONG, UCHAR*, LPDWORD);
using PFN_PowerReadValueMax = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, LPDWORD);
using PFN_PowerReadValueMin = PFN_PowerReadValueMax;
using PFN_PowerReadValueIncrement = PFN_PowerReadValueMax;
using PFN_PowerReadValueUnitsSpecifier = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, UCHAR*, LPDWORD);
using PFN_PowerGetActiveScheme = DWORD(WINAPI*)(HKEY, GUID**);
using PFN_PowerSetActiveScheme = DWORD(WINAPI*)(HKEY, const GUID*);
using PFN_PowerEnumerate = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, POWER_DATA_ACCESSOR, ULONG, UCHAR*, LPDWORD);
using PFN_PowerDuplicateScheme = DWORD(WINAPI*)(HKEY, const GUID*, GUID**);
using PFN_PowerDeleteScheme = DWORD(WINAPI*)(HKEY, const GUID*);

// The power information call.
enum POWER_INFORMATION_LEVEL {
  // The level decides the type behind the untyped buffers of CallNtPowerInformation, and the
  // compiler cannot check the match; SystemPowerCapabilities, for example, goes with
  // SYSTEM_POWER_CAPABILITIES.
  SystemPowerPolicyAc = 0,
  SystemPowerPolicyDc = 1,
  VerifySystemPolicyAc = 2,
  VerifySystemPolicyDc = 3,
  SystemPowerCapabilities = 4,
  SystemBatteryState = 5,
};

// The names count sleep states from 1, the numbers do not: S1 is 2, S3 is 4 and hibernation, S4,
// is 5. Deeper states have larger numbers up to PowerSystemShutdown. The fixed int keeps the
// fields of this type at 4 bytes, on which the layouts here and in win_powerpolicy.h rest, and
// lets them hold numbers from outside that have no name.
enum SYSTEM_POWER_STATE : int {
  PowerSystemUnspecified = 0,
  PowerSystemWorking = 1,
  PowerSystemSleeping1 = 2,
  PowerSystemSleeping2 = 3,
  PowerSystemSleeping3 = 4,
  PowerSystemHibernate = 5,
  PowerSystemShutdown = 6,
  // A bound for range checks, one past the last real state, not a state to ask for.
  PowerSystemMaximum = 7,
};

struct BATTERY_REPORTING_SCALE {
  DWORD Granularity;
  DWORD Capacity;
};
static_assert(sizeof(BATTERY_REPORTING_SCALE) == 8);

// The single bytes come first and the 4-byte members after them: 32 bytes, then 3 * 8 for
// BatteryScale and five states from 56, which makes 56 + 20 = 76. A byte inserted among the flags
// would shift those behind it; the assertions below stop the build when a checked field moves.
struct SYSTEM_POWER_CAPABILITIES {
  BOOLEAN PowerButtonPresent;
  BOOLEAN SleepButtonPresent;
  BOOLEAN LidPresent;
  BOOLEAN SystemS1;
  BOOLEAN SystemS2;
  BOOLEAN SystemS3;
  BOOLEAN SystemS4;
  BOOLEAN SystemS5;
  BOOLEAN HiberFilePresent;
  BOOLEAN FullWake;
  BOOLEAN VideoDimPresent;
  BOOLEAN ApmPresent;
  BOOLEAN UpsPresent;
  BOOLEAN ThermalControl;
  BOOLEAN ProcessorThrottle;
  BYTE ProcessorMinThrottle;
  BYTE ProcessorMaxThrottle;
  BOOLEAN FastSystemS4;
  BOOLEAN Hiberboot;
  BOOLEAN WakeAlarmPresent;
  BOOLEAN AoAc;
  BOOLEAN DiskSpinDown;
  BYTE HiberFileType;
  BOOLEAN AoAcConnectivitySupported;
  BYTE spare3[6];
  BOOLEAN SystemBatteriesPresent;
  BOOLEAN BatteriesAreShortTerm;
  BATTERY_REPORTING_SCALE BatteryScale[3];
  // From here on the fields hold a SYSTEM_POWER_STATE and not a yes or no; a truth test would
  // accept any nonzero number, PowerSystemWorking included.
  SYSTEM_POWER_STATE AcOnLineWake;
  SYSTEM_POWER_STATE SoftLidWake;
  SYSTEM_POWER_STATE RtcWake;
  SYSTEM_POWER_STATE MinDeviceWakeState;
  SYSTEM_POWER_STATE DefaultLowLatencyWake;
};
using PSYSTEM_POWER_CAPABILITIES = SYSTEM_POWER_CAPABILITIES*;
// The size a caller passes as OutputBufferLength; with fewer bytes the call returns
// STATUS_BUFFER_TOO_SMALL.
static_assert(sizeof(SYSTEM_POWER_CAPABILITIES) == 76);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, ProcessorMinThrottle) == 15);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, DiskSpinDown) == 21);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, SystemBatteriesPresent) == 30);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, BatteryScale) == 32);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, AcOnLineWake) == 56);
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, DefaultLowLatencyWake) == 72);

// STATUS_SUCCESS, STATUS_BUFFER_TOO_SMALL for a short output,
// STATUS_INVALID_PARAMETER for a level this platform does not offer.
NTSTATUS WINAPI CallNtPowerInformation(POWER_INFORMATION_LEVEL InformationLevel, PVOID InputBuffer,
                                       ULONG InputBufferLength, PVOID OutputBuffer, ULONG OutputBufferLength);
using PFN_CallNtPowerInformation = NTSTATUS(WINAPI*)(POWER_INFORMATION_LEVEL, PVOID, ULONG, PVOID, ULONG);
