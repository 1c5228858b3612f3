#include <thread>

#include "kernel/dispatcher.h"
#include "time/civil_time.h"
#include "time/platform_clock.h"
#include "time/time_zone.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::time::FromFileTime;
using emu::time::MakeFileTime;
using emu::time::PlatformClock;

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

SYSTEMTIME ToSystemTimeOrZero(ULONGLONG ft) { return emu::time::ToSystemTime(ft).value_or(SYSTEMTIME{}); }

// Adds a signed bias, failing rather than wrapping.
bool Shift(ULONGLONG from, LONGLONG bias, ULONGLONG& to) {
  if (bias < 0 && from < static_cast<ULONGLONG>(-bias)) return false;
  to = from + static_cast<ULONGLONG>(bias);
  return true;
}

}  // namespace

void Sleep(DWORD dwMilliseconds) {
  auto& clock = PlatformClock::Instance();
  if (clock.IsVirtual()) {
    if (dwMilliseconds != INFINITE) {
      clock.Advance(dwMilliseconds * emu::time::kTicksPerMs);
      emu::kernel::Dispatcher::Instance().WakeAll();
      return;
    }
  }
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (dwMilliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

ULONGLONG GetTickCount64() { return PlatformClock::Instance().Ticks() / emu::time::kTicksPerMs; }
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  *lpSystemTimeAsFileTime = MakeFileTime(PlatformClock::Instance().UtcNow());
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) { *lpSystemTime = ToSystemTimeOrZero(PlatformClock::Instance().UtcNow()); }

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  const ULONGLONG utc = PlatformClock::Instance().UtcNow();
  *lpSystemTime = ToSystemTimeOrZero(utc + static_cast<ULONGLONG>(emu::time::LocalBiasAt(utc)));
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime) return Fail(ERROR_INVALID_PARAMETER);
  auto st = emu::time::ToSystemTime(FromFileTime(*lpFileTime));
  if (!st) return Fail(ERROR_INVALID_PARAMETER);
  *lpSystemTime = *st;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  if (!lpSystemTime || !lpFileTime) return Fail(ERROR_INVALID_PARAMETER);
  auto ft = emu::time::ToFileTime(*lpSystemTime);
  if (!ft) return Fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = MakeFileTime(*ft);
  return TRUE;
}

// These two apply the bias in force now, not at the converted time, as Windows does.
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (!lpFileTime || !lpLocalFileTime) return Fail(ERROR_INVALID_PARAMETER);
  ULONGLONG local;
  if (!Shift(FromFileTime(*lpFileTime), emu::time::LocalBiasAt(PlatformClock::Instance().UtcNow()), local))
    return Fail(ERROR_INVALID_PARAMETER);
  *lpLocalFileTime = MakeFileTime(local);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (!lpLocalFileTime || !lpFileTime) return Fail(ERROR_INVALID_PARAMETER);
  ULONGLONG utc;
  if (!Shift(FromFileTime(*lpLocalFileTime), -emu::time::LocalBiasAt(PlatformClock::Instance().UtcNow()), utc))
    return Fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = MakeFileTime(utc);
  return TRUE;
}

// Only the machine's own zone is known; a zone passed in cannot be read.
BOOL SystemTimeToTzSpecificLocalTime(const void* lpTimeZoneInformation, const SYSTEMTIME* lpUniversalTime,
                                     LPSYSTEMTIME lpLocalTime) {
  if (lpTimeZoneInformation) return Fail(ERROR_NOT_SUPPORTED);
  if (!lpUniversalTime || !lpLocalTime) return Fail(ERROR_INVALID_PARAMETER);
  auto utc = emu::time::ToFileTime(*lpUniversalTime);
  if (!utc) return Fail(ERROR_INVALID_PARAMETER);
  auto local = emu::time::ToSystemTime(*utc + static_cast<ULONGLONG>(emu::time::LocalBiasAt(*utc)));
  if (!local) return Fail(ERROR_INVALID_PARAMETER);
  *lpLocalTime = *local;
  return TRUE;
}

// The counter runs at 10 MHz: the clock's own ticks.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) return Fail(ERROR_INVALID_PARAMETER);
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(PlatformClock::Instance().Ticks());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) return Fail(ERROR_INVALID_PARAMETER);
  lpFrequency->QuadPart = 10000000;
  return TRUE;
}
