#include "time/time_zone.h"

#include "time/civil_time.h"

namespace emu::time {
namespace {

constexpr LONGLONG kHour = 36000000000ll;

// 01:00 UTC on the last Sunday of the month.
ULONGLONG LastSundayOneAm(int year, unsigned month) {
  const unsigned lastDay = 31;  // March and October both have 31 days.
  LONGLONG days = DaysFromCivil(year, month, lastDay);
  days -= DayOfWeek(days);
  return static_cast<ULONGLONG>(days) * kTicksPerDay + static_cast<ULONGLONG>(kHour);
}

}  // namespace

LONGLONG LocalBiasAt(ULONGLONG utcFileTime) {
  auto st = ToSystemTime(utcFileTime);
  if (!st) return kHour;
  const ULONGLONG summerStart = LastSundayOneAm(st->wYear, 3);
  const ULONGLONG summerEnd = LastSundayOneAm(st->wYear, 10);
  return utcFileTime >= summerStart && utcFileTime < summerEnd ? 2 * kHour : kHour;
}

}  // namespace emu::time
