// The power library's old, index-based scheme records: the policy of one
// scheme, the global policy and the processor policy, in the platform's
// layout (callers exchange them with the library by size).
#pragma once
#include <cstddef>

#include "win_powrprof.h"
#include "win_types.h"

// A fixed underlying type: records from outside may carry values beyond the named ones.
enum POWER_ACTION : int {
  // These numbers travel inside the exchanged records, so existing names must keep theirs. A
  // switch over this type still needs a default branch.
  PowerActionNone = 0,
  PowerActionReserved = 1,
  PowerActionSleep = 2,
  PowerActionHibernate = 3,
  PowerActionShutdown = 4,
  PowerActionShutdownReset = 5,
  PowerActionShutdownOff = 6,
  PowerActionWarmEject = 7,
};

// Three 4-byte fields with no padding, 12 bytes. The larger records embed it by value, so a change
// of size here moves the fields behind it: in GLOBAL_USER_POWER_POLICY six of them after Revision
// put DischargePolicy at 4 + 6 * 12 = 76.
struct POWER_ACTION_POLICY {
  POWER_ACTION Action;
  DWORD Flags;
  DWORD EventCode;
};
static_assert(sizeof(POWER_ACTION_POLICY) == 12);

struct SYSTEM_POWER_LEVEL {
  BOOLEAN Enable;
  // Fills bytes 1 to 3 by name, where the compiler would otherwise pad, so that BatteryLevel
  // starts at 4. The rest follows without gaps: 8 + 12 = 20 for MinSystemState, 24 in total.
  UCHAR Spare[3];
  DWORD BatteryLevel;
  POWER_ACTION_POLICY PowerPolicy;
  SYSTEM_POWER_STATE MinSystemState;
};
static_assert(sizeof(SYSTEM_POWER_LEVEL) == 24);
static_assert(offsetof(SYSTEM_POWER_LEVEL, BatteryLevel) == 4);
static_assert(offsetof(SYSTEM_POWER_LEVEL, PowerPolicy) == 8);
static_assert(offsetof(SYSTEM_POWER_LEVEL, MinSystemState) == 20);

// Part of the layout, not just a loop bound: four levels of 24 bytes put GlobalFlags at 76 + 4 *
// 24 = 172. Slots 0 and 1 have names; 2 and 3 are reached by plain index.
#define NUM_DISCHARGE_POLICIES 4
#define DISCHARGE_POLICY_CRITICAL 0
#define DISCHARGE_POLICY_LOW 1

// GlobalFlags bits.
#define EnableSysTrayBatteryMeter 0x01
// Single bits, combined with OR and tested with AND: EnablePasswordLogon with EnableWakeOnRing
// gives 0x0C.
#define EnableMultiBatteryDisplay 0x02
#define EnablePasswordLogon 0x04
#define EnableWakeOnRing 0x08
#define EnableVideoDimDisplay 0x10

struct GLOBAL_USER_POWER_POLICY {
  DWORD Revision;
  POWER_ACTION_POLICY PowerButtonAc;
  POWER_ACTION_POLICY PowerButtonDc;
  POWER_ACTION_POLICY SleepButtonAc;
  POWER_ACTION_POLICY SleepButtonDc;
  POWER_ACTION_POLICY LidCloseAc;
  POWER_ACTION_POLICY LidCloseDc;
  SYSTEM_POWER_LEVEL DischargePolicy[NUM_DISCHARGE_POLICIES];
  DWORD GlobalFlags;
};
static_assert(sizeof(GLOBAL_USER_POWER_POLICY) == 176);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, PowerButtonAc) == 4);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, PowerButtonDc) == 16);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, SleepButtonAc) == 28);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, SleepButtonDc) == 40);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, LidCloseAc) == 52);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, LidCloseDc) == 64);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, DischargePolicy) == 76);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, GlobalFlags) == 172);

struct GLOBAL_MACHINE_POWER_POLICY {
  DWORD Revision;
  SYSTEM_POWER_STATE LidOpenWakeAc;
  SYSTEM_POWER_STATE LidOpenWakeDc;
  DWORD BroadcastCapacityResolution;
};
static_assert(sizeof(GLOBAL_MACHINE_POWER_POLICY) == 16);

struct GLOBAL_POWER_POLICY {
  GLOBAL_USER_POWER_POLICY user;
  GLOBAL_MACHINE_POWER_POLICY mach;
};
using PGLOBAL_POWER_POLICY = GLOBAL_POWER_POLICY*;
static_assert(sizeof(GLOBAL_POWER_POLICY) == 192);
static_assert(offsetof(GLOBAL_POWER_POLICY, mach) == 176);

struct USER_POWER_POLICY {
  DWORD Revision;
  POWER_ACTION_POLICY IdleAc;
  POWER_ACTION_POLICY IdleDc;
  DWORD IdleTimeoutAc;
  DWORD IdleTimeoutDc;
  // Four single bytes at 36 to 39 that together fill one DWORD, which keeps MaxSleepAc at 40.
  // Adding or widening one shifts what comes after it.
  UCHAR IdleSensitivityAc;
  UCHAR IdleSensitivityDc;
  UCHAR ThrottlePolicyAc;
  UCHAR ThrottlePolicyDc;
  SYSTEM_POWER_STATE MaxSleepAc;
  SYSTEM_POWER_STATE MaxSleepDc;
  DWORD Reserved[2];
  DWORD VideoTimeoutAc;
  DWORD VideoTimeoutDc;
  DWORD SpindownTimeoutAc;
  DWORD SpindownTimeoutDc;
  // Six single bytes at 72 to 77. The record's 4-byte alignment rounds its size from 78 up to 80,
  // so two unnamed bytes remain at the end; zero the whole record before filling it if its bytes
  // are to be compared or stored.
  BOOLEAN OptimizeForPowerAc;
  BOOLEAN OptimizeForPowerDc;
  UCHAR FanThrottleToleranceAc;
  UCHAR FanThrottleToleranceDc;
  UCHAR ForcedThrottleAc;
  UCHAR ForcedThrottleDc;
};
static_assert(sizeof(USER_POWER_POLICY) == 80);
static_assert(offsetof(USER_POWER_POLICY, IdleAc) == 4);
static_assert(offsetof(USER_POWER_POLICY, IdleDc) == 16);
static_assert(offsetof(USER_POWER_POLICY, IdleTimeoutAc) == 28);
static_assert(offsetof(USER_POWER_POLICY, IdleTimeoutDc) == 32);
static_assert(offsetof(USER_POWER_POLICY, ThrottlePolicyAc) == 38);
static_assert(offsetof(USER_POWER_POLICY, ThrottlePolicyDc) == 39);
static_assert(offsetof(USER_POWER_POLICY, MaxSleepAc) == 40);
static_assert(offsetof(USER_POWER_POLICY, VideoTimeoutAc) == 56);
static_assert(offsetof(USER_POWER_POLICY, VideoTimeoutDc) == 60);
static_assert(offsetof(USER_POWER_POLICY, SpindownTimeoutAc) == 64);
static_assert(offsetof(USER_POWER_POLICY, SpindownTimeoutDc) == 68);
static_assert(offsetof(USER_POWER_POLICY, OptimizeForPowerAc) == 72);
static_assert(offsetof(USER_POWER_POLICY, ForcedThrottleDc) == 77);

struct MACHINE_POWER_POLICY {
  DWORD Revision;
  SYSTEM_POWER_STATE MinSleepAc;
  SYSTEM_POWER_STATE MinSleepDc;
  SYSTEM_POWER_STATE ReducedLatencySleepAc;
  SYSTEM_POWER_STATE ReducedLatencySleepDc;
  DWORD DozeTimeoutAc;
  DWORD DozeTimeoutDc;
  DWORD DozeS4TimeoutAc;
  DWORD DozeS4TimeoutDc;
  UCHAR MinThrottleAc;
  UCHAR MinThrottleDc;
  // Named padding at 38 and 39, so that OverThrottledAc starts at 40.
  UCHAR pad1[2];
  POWER_ACTION_POLICY OverThrottledAc;
  POWER_ACTION_POLICY OverThrottledDc;
};
static_assert(sizeof(MACHINE_POWER_POLICY) == 64);
static_assert(offsetof(MACHINE_POWER_POLICY, DozeS4TimeoutAc) == 28);
static_assert(offsetof(MACHINE_POWER_POLICY, DozeS4TimeoutDc) == 32);
static_assert(offsetof(MACHINE_POWER_POLICY, MinThrottleAc) == 36);
static_assert(offsetof(MACHINE_POWER_POLICY, OverThrottledAc) == 40);
static_assert(offsetof(MACHINE_POWER_POLICY, OverThrottledDc) == 52);

// user and mach stand back to back, so an offset in the second half is 80 plus the offset in
// MACHINE_POWER_POLICY: DozeS4TimeoutAc is at 80 + 28 = 108.
struct POWER_POLICY {
  USER_POWER_POLICY user;
  MACHINE_POWER_POLICY mach;
};
using PPOWER_POLICY = POWER_POLICY*;
static_assert(sizeof(POWER_POLICY) == 144);
static_assert(offsetof(POWER_POLICY, mach) == 80);
static_assert(offsetof(POWER_POLICY, mach.DozeS4TimeoutAc) == 108);
static_assert(offsetof(POWER_POLICY, mach.DozeS4TimeoutDc) == 112);

// DynamicThrottle values.
#define PO_THROTTLE_NONE 0
// Values, not bits: 3 is PO_THROTTLE_ADAPTIVE, not CONSTANT together with DEGRADE, so compare for
// equality.
#define PO_THROTTLE_CONSTANT 1
#define PO_THROTTLE_DEGRADE 2
#define PO_THROTTLE_ADAPTIVE 3

struct PROCESSOR_POWER_POLICY_INFO {
  DWORD TimeCheck;
  DWORD DemoteLimit;
  DWORD PromoteLimit;
  UCHAR DemotePercent;
  UCHAR PromotePercent;
  UCHAR Spare[2];
  // The three bit fields sum to 32 bits and share one DWORD at 16, giving a size of 20. offsetof
  // does not work on bit fields, so the assertion on the total size is what guards them.
  DWORD AllowDemotion : 1;
  DWORD AllowPromotion : 1;
  DWORD Reserved : 30;
};
static_assert(sizeof(PROCESSOR_POWER_POLICY_INFO) == 20);
static_assert(offsetof(PROCESSOR_POWER_POLICY_INFO, DemotePercent) == 12);

struct PROCESSOR_POWER_POLICY {
  DWORD Revision;
  UCHAR DynamicThrottle;
  UCHAR Spare[3];
  DWORD DisableCStates : 1;
  DWORD Reserved : 31;
  DWORD PolicyCount;
  // Three entries are present whatever PolicyCount holds, so the size stays 16 + 3 * 20 = 76; an
  // index must stay below 3 even when a record from outside has a larger count.
  PROCESSOR_POWER_POLICY_INFO Policy[3];
};
static_assert(sizeof(PROCESSOR_POWER_POLICY) == 76);
static_assert(offsetof(PROCESSOR_POWER_POLICY, DynamicThrottle) == 4);
static_assert(offsetof(PROCESSOR_POWER_POLICY, PolicyCount) == 12);
static_assert(offsetof(PROCESSOR_POWER_POLICY, Policy) == 16);

// No padding: 4 + 76 + 76 = 156. The Dc half starts at 80, and its DynamicThrottle, 4 bytes in, at
// 84.
struct MACHINE_PROCESSOR_POWER_POLICY {
  DWORD Revision;
  PROCESSOR_POWER_POLICY ProcessorPolicyAc;
  PROCESSOR_POWER_POLICY ProcessorPolicyDc;
};
using PMACHINE_PROCESSOR_POWER_POLICY = MACHINE_PROCESSOR_POWER_POLICY*;
static_assert(sizeof(MACHINE_PROCESSOR_POWER_POLICY) == 156);
static_assert(offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyAc.DynamicThrottle) == 8);
static_assert(offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyDc.DynamicThrottle) == 84);

// Called once per scheme by the index-based enumeration; FALSE stops it.
using PWRSCHEMESENUMPROC = BOOLEAN (*)(UINT Index, DWORD NameSize, LPWSTR Name, DWORD DescriptionSize,
                                       LPWSTR Description, PPOWER_POLICY Policy, LPARAM Context);
