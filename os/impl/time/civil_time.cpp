#include "time/civil_time.h"

namespace emu::time {
namespace {

// Days from 1970-01-01 of a date, and back (the era-based algorithm for the
// proleptic Gregorian calendar).
LONGLONG DaysFromUnix(LONGLONG y, unsigned m, unsigned d) {
  y -= m <= 2;
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

void CivilFromUnix(LONGLONG z, int& year, unsigned& month, unsigned& day) {
  z += 719468;
  const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(static_cast<LONGLONG>(yoe) + era * 400 + (month <= 2));
}

const LONGLONG kUnixDaysOf1601 = DaysFromUnix(1601, 1, 1);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(int y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

LONGLONG DaysFromCivil(int year, unsigned month, unsigned day) {
  return DaysFromUnix(year, month, day) - kUnixDaysOf1601;
}

unsigned DayOfWeek(LONGLONG daysSince1601) {
  // 1601-01-01 was a Monday.
  return static_cast<unsigned>((daysSince1601 + 1) % 7);
}

std::optional<SYSTEMTIME> ToSystemTime(ULONGLONG fileTime) {
  if (fileTime > 0x7FFFFFFFFFFFFFFFull) return std::nullopt;
  const LONGLONG days = static_cast<LONGLONG>(fileTime / kTicksPerDay);
  ULONGLONG rest = fileTime % kTicksPerDay;
  int year;
  unsigned month, day;
  CivilFromUnix(days + kUnixDaysOf1601, year, month, day);
  if (year > 30827) return std::nullopt;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>(DayOfWeek(days));
  st.wHour = static_cast<WORD>(rest / 36000000000ull);
  rest %= 36000000000ull;
  st.wMinute = static_cast<WORD>(rest / 600000000ull);
  rest %= 600000000ull;
  st.wSecond = static_cast<WORD>(rest / 10000000ull);
  rest %= 10000000ull;
  st.wMilliseconds = static_cast<WORD>(rest / 10000ull);
  return st;
}

std::optional<ULONGLONG> ToFileTime(const SYSTEMTIME& st) {
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
      st.wMilliseconds > 999)
    return std::nullopt;
  const ULONGLONG days = static_cast<ULONGLONG>(DaysFromCivil(st.wYear, st.wMonth, st.wDay));
  return days * kTicksPerDay + st.wHour * 36000000000ull + st.wMinute * 600000000ull + st.wSecond * 10000000ull +
         st.wMilliseconds * 10000ull;
}

}  // namespace emu::time
