// The platform's one clock, as tests see it. Sleep, tick counts, system and
// local time, the performance counter, timers and every wait time-out read it.
//
// It runs in real time. A test may switch it to virtual time: the clock then
// stands still until Advance, a Sleep (which advances it by its length at
// once) or a wait that times out moves it. A finite wait that is not
// satisfied blocks in real time only until something signals it or about
// 20 ms of real grace pass (so that another thread can still signal), then the
// clock jumps to the wait's deadline, or to the earlier due time of a timer the
// wait includes. A wait without a time-out blocks for real: a timer it waits
// for falls due when something else moves the clock. Retries and polls thus
// cost no wall time.
//
// The machine's time zone is Central European Time: UTC+1, and UTC+2 from the
// last Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC.
// FileTimeToLocalFileTime and LocalFileTimeToFileTime apply the bias in force
// now (as Windows does); GetLocalTime and SystemTimeToTzSpecificLocalTime apply
// the bias in force at the time converted.
#pragma once
#include "win_types.h"

namespace emu::clock {

// Switches to virtual time, starting at the given UTC time. Tick counts go on
// from where they were, so that no caller sees them run backwards.
void UseVirtualTime(const SYSTEMTIME& utcStart);
// Moves virtual time forward and wakes waits and timers that fall due; does
// nothing in real time.
void Advance(ULONGLONG milliseconds);
// Back to real time (what a machine reset does).
void UseRealTime();
bool IsVirtual();
// The platform's current UTC time as a file time (100 ns units since 1601).
ULONGLONG Now();

}  // namespace emu::clock
