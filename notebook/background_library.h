// The maker's background library ("ZOXTR64V.DLL", "ZOXTR32V.DLL" in the
// install directory): its monitor export runs until a second call says "Stop";
// its jump-list entry is what rundll32 runs after an airplane-mode switch.
#pragma once
#include <string>
#include <vector>

#include "profile.h"

namespace notebook {

inline constexpr char16_t kBackgroundLibrary64[] = u"ZOXTR64V.DLL";
inline constexpr char16_t kBackgroundLibrary32[] = u"ZOXTR32V.DLL";

struct MonitorCall {
  std::string command;
  DWORD threadId = 0;
  // Positions in one sequence of events: when the call entered and when it returned (0 while running).
  unsigned entered = 0;
  unsigned returned = 0;
};

void InstallBackgroundLibrary(const Profile& profile, Files files);

// The calls of ZoltBkGndMonitor so far, in the order they entered.
std::vector<MonitorCall> MonitorCalls();
// Waits until at least count calls have entered; false when that takes longer than timeoutMs.
bool WaitForMonitorCalls(size_t count, unsigned timeoutMs = 30000);

// The libraries (full paths) whose "RefreshJumpList" entry ran, in order.
std::vector<std::u16string> JumpListRefreshes();

// Forgets the calls, the refreshes and the pending stop (machine reset).
void ResetBackgroundLibrary();

}  // namespace notebook
