// Calendar arithmetic between file times (100 ns since 1601-01-01 UTC) and
// broken-down times, proleptic Gregorian.
#pragma once
#include <optional>

#include "win_types.h"

namespace emu::time {

inline constexpr ULONGLONG kUnixEpochFileTime = 116444736000000000ull;
inline constexpr ULONGLONG kTicksPerDay = 864000000000ull;

// Empty when the file time is beyond what a SYSTEMTIME holds (year 30827).
std::optional<SYSTEMTIME> ToSystemTime(ULONGLONG fileTime);
// Empty when a field is out of range; the day of the week is ignored.
std::optional<ULONGLONG> ToFileTime(const SYSTEMTIME& st);
// Days since 1601-01-01 of a valid date.
LONGLONG DaysFromCivil(int year, unsigned month, unsigned day);
// 0 Sunday .. 6 Saturday.
unsigned DayOfWeek(LONGLONG daysSince1601);

inline ULONGLONG FromFileTime(const FILETIME& ft) {
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME MakeFileTime(ULONGLONG v) {
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

}  // namespace emu::time
