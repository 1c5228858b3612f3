// Conversions between file times, system times and the machine's local time
// (Central European Time with daylight saving).
#include <gtest/gtest.h>

#include "emu/clock.h"
#include "windows.h"

namespace {

// 3600 seconds of 10,000,000 units of 100 ns each.
constexpr ULONGLONG kHour = 36000000000ull;

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
ULONGLONG ToUlong(const FILETIME& ft) { return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

ULONGLONG FileTimeOf(SYSTEMTIME st) {
  FILETIME ft;
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
  return ToUlong(ft);
}

// Leaves out wDayOfWeek: the inputs carry 0 there, while a converted time carries the real
// weekday.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST(TimeConversion, KnownInstantsAndRoundTrips) {
  struct Case {
    SYSTEMTIME st;
    ULONGLONG fileTime;
    WORD dayOfWeek;
  };
  // Weekdays count from Sunday as 0. File time 0 is Monday, 1 January 1601, and 1970 begins
  // 11,644,473,600 seconds later. The year 2000 is a leap year because it divides by 400.
  const Case cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0, 1},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ull, 4},
      {{2000, 2, 0, 29, 23, 59, 59, 999}, 125963423999990000ull, 2},
      {{2026, 12, 0, 31, 8, 30, 15, 250}, 134431794152500000ull, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileTimeOf(c.st), c.fileTime) << c.st.wYear;
    FILETIME ft{static_cast<DWORD>(c.fileTime), static_cast<DWORD>(c.fileTime >> 32)};
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_TRUE(SameTime(back, c.st)) << c.st.wYear;
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.st.wYear;
  }
}

TEST(TimeConversion, InvalidFieldsAreRefused) {
  // Each record breaks one rule: month 13, 29 February in 2026 and in 1900 (divisible by 100 but
  // not by 400), day 0, hour 24, second 60, millisecond 1000, and a date before 1601, where file
  // times begin.
  const SYSTEMTIME bad[] = {
      {2026, 13, 0, 1, 0, 0, 0, 0}, {2026, 2, 0, 29, 0, 0, 0, 0}, {1900, 2, 0, 29, 0, 0, 0, 0},
      {2026, 1, 0, 0, 0, 0, 0, 0},  {2026, 1, 0, 1, 24, 0, 0, 0}, {2026, 1, 0, 1, 0, 0, 60, 0},
      {2026, 1, 0, 1, 0, 0, 0, 1000}, {1600, 12, 0, 31, 0, 0, 0, 0},
  };
  for (const auto& st : bad) {
    FILETIME ft;
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // With the top bit set, the value is beyond the range that converts to a system time.
  FILETIME huge{0xFFFFFFFFu, 0xFFFFFFFFu};
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
}

TEST(TimeConversion, LocalTimeFollowsDaylightSavingAcrossTheChange) {
  struct Case {
    const char* label;
    SYSTEMTIME utc;
    WORD localHour;
  };
  // 2026: summer time from 29 March 01:00 UTC to 25 October 01:00 UTC.
  const Case cases[] = {
      {"winter", {2026, 1, 0, 15, 12, 0, 0, 0}, 13},
      {"just before spring change", {2026, 3, 0, 29, 0, 59, 59, 999}, 1},
      {"at spring change", {2026, 3, 0, 29, 1, 0, 0, 0}, 3},
      {"summer", {2026, 7, 0, 1, 12, 0, 0, 0}, 14},
      {"just before autumn change", {2026, 10, 0, 25, 0, 59, 59, 0}, 2},
      {"at autumn change", {2026, 10, 0, 25, 1, 0, 0, 0}, 2},
      {"last Sunday of March 2027 is the 28th", {2027, 3, 0, 28, 1, 30, 0, 0}, 3},
  };
  // In spring 00:59 UTC is 01:59 local and 01:00 UTC is 03:00, so local hour 2 does not occur. In
  // autumn 00:59 UTC is 02:59 and 01:00 UTC is 02:00 again, so hour 2 occurs twice.
  for (const auto& c : cases) {
    SYSTEMTIME local;
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.utc, &local)) << c.label;
    EXPECT_EQ(local.wHour, c.localHour) << c.label;
    // The same instant goes through the clock as well, so the explicit conversion and GetLocalTime
    // must agree on the offset.
    emu::clock::UseVirtualTime(c.utc);
    GetLocalTime(&local);
    EXPECT_EQ(local.wHour, c.localHour) << c.label;
  }
}

TEST(TimeConversion, LocalTimeMovesWhenVirtualTimeCrossesTheChange) {
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 3, 0, 29, 0, 30, 0, 0});
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 1);
  EXPECT_EQ(local.wMinute, 30);
  // Takes UTC from 00:30 to 01:30, past the change at 01:00. The offset therefore has to be worked
  // out at each read, not once when virtual time is set.
  Sleep(60 * 60 * 1000);
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 3) << "an hour later, summer time has begun";
  EXPECT_EQ(local.wMinute, 30);
}

// The offset depends on the current date, not on the instant being converted: the same January
// instant shifts by one hour when now is February and by two when now is August.
TEST(TimeConversion, LocalFileTimeUsesTheBiasInForceNow) {
  const ULONGLONG winterInstant = FileTimeOf({2026, 1, 0, 15, 12, 0, 0, 0});
  const FILETIME ft{static_cast<DWORD>(winterInstant), static_cast<DWORD>(winterInstant >> 32)};
  for (auto [now, bias] : {std::pair{SYSTEMTIME{2026, 2, 0, 1, 0, 0, 0, 0}, kHour},
                           std::pair{SYSTEMTIME{2026, 8, 0, 1, 0, 0, 0, 0}, 2 * kHour}}) {
    emu::clock::UseVirtualTime(now);
    FILETIME local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
    EXPECT_EQ(ToUlong(local) - winterInstant, bias);
    // The way back restores the instant exactly because the clock still stands in the same season.
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(ToUlong(back), winterInstant);
  }
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 2, 0, 1, 0, 0, 0, 0});
  // Taking the one-hour winter offset from file time 0 would give a time before 1601, so the call
  // must fail rather than wrap around.
  FILETIME tooEarly{0, 0}, out;
  EXPECT_FALSE(LocalFileTimeToFileTime(&tooEarly, &out));
}

TEST(TimeConversion, SystemTimeAsFileTimeAgreesWithSystemTime) {
  // Virtual time stands still between the two reads below, so they can be compared down to the
  // millisecond.
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 6, 0, 30, 23, 59, 58, 500});
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  SYSTEMTIME st, direct;
  FileTimeToSystemTime(&ft, &st);
  GetSystemTime(&direct);
  EXPECT_TRUE(SameTime(st, direct));
  EXPECT_EQ(st.wSecond, 58);
  EXPECT_EQ(st.wMilliseconds, 500);
}

}  // namespace
