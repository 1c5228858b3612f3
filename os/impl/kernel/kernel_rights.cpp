/*
 * Holds one table row per object type with the specific rights that generic read, write, execute
 * and all stand for, in that order. RightsOf picks the row for a kind, and MapGenericRights uses
 * it to turn a requested mask into one with specific rights only.
 */
#include "kernel/kernel_rights.h"

namespace emu::kernel {
namespace {

constexpr ACCESS_MASK kReadControl = 0x00020000;
constexpr ACCESS_MASK kSynchronize = 0x00100000;
constexpr ACCESS_MASK kGenericRead = 0x80000000;
constexpr ACCESS_MASK kGenericWrite = 0x40000000;
constexpr ACCESS_MASK kGenericExecute = 0x20000000;
constexpr ACCESS_MASK kGenericAll = 0x10000000;

// Query state 0x1, modify state 0x2 (events and timers share the layout).
constexpr security::RightsMapping kEvent{kReadControl | 0x1, kReadControl | 0x2, kSynchronize, 0x1F0003};
// No specific right goes with generic write on a mutex, so it gives read control alone.
constexpr security::RightsMapping kMutex{kReadControl | 0x1, kReadControl, kSynchronize, 0x1F0001};
// Query 0x1, map write 0x2, map read 0x4, map execute 0x8.
constexpr security::RightsMapping kSection{kReadControl | 0x5, kReadControl | 0x2, kReadControl | 0x8, 0xF001F};
constexpr security::RightsMapping kThread{kReadControl | 0x48, kReadControl | 0x37, kSynchronize | kReadControl,
                                          0x1FFFFF};
// The fallback row for kinds that have none of their own.
constexpr security::RightsMapping kOther{kReadControl, kReadControl, kReadControl, 0x1F01FF};

}  // namespace

const security::RightsMapping& RightsOf(core::ObjectKind kind) {
  switch (kind) {
    case core::ObjectKind::Event:
    case core::ObjectKind::WaitableTimer:
      return kEvent;
    case core::ObjectKind::Mutex:
      return kMutex;
    case core::ObjectKind::FileMapping:
      return kSection;
    case core::ObjectKind::Thread:
      return kThread;
    // A new object kind lands here without notice until it gets its own case.
    default:
      return kOther;
  }
}

ACCESS_MASK MapGenericRights(ACCESS_MASK desired, const security::RightsMapping& mapping) {
  // Bits that are already specific or standard pass through. For an event, 0x80100000 loses the
  // generic read bit and gains 0x20001, giving 0x120001.
  ACCESS_MASK mapped = desired & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll);
  if (desired & kGenericRead) mapped |= mapping.read;
  if (desired & kGenericWrite) mapped |= mapping.write;
  if (desired & kGenericExecute) mapped |= mapping.execute;
  if (desired & kGenericAll) mapped |= mapping.all;
  return mapped;
}

}  // namespace emu::kernel
