/*
 * Exercises event writing from registration to the places where an event ends up: a log of all
 * accepted events and the watchers of the event's provider. A provider must be registered first,
 * and the handle it gets is what EventWrite, EventEnabled and EventUnregister take. The log, the
 * watchers and the registrations are shared by the whole process. Tests check exact log sizes and
 * registration counts, so they rely on starting from an empty state.
 */
#include <gtest/gtest.h>

#include "emu/evntprov.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

constexpr GUID kTrigger{0x7CA88AE2, 0xF18D, 0x4A8F, {0x8B, 0x88, 0x28, 0xA1, 0x36, 0x44, 0xD8, 0x82}};
constexpr GUID kOther{0x75DD0F71, 0xA0B4, 0x4685, {0xBF, 0xE5, 0x84, 0xBA, 0xFA, 0xC8, 0x82, 0x45}};

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a function
// with a result can't do. The caller owns the handle and has to unregister it.
REGHANDLE registerProvider(const GUID& provider) {
  REGHANDLE handle = 0;
  EXPECT_EQ(EventRegister(&provider, nullptr, nullptr, &handle), static_cast<ULONG>(ERROR_SUCCESS));
  EXPECT_NE(handle, 0u);
  return handle;
}

TEST(EventWrite, WatcherOfAProviderSeesOnlyItsEvents) {
  std::vector<emu::evntprov::WrittenEvent> seen;
  emu::evntprov::Watch(kTrigger, [&](const emu::evntprov::WrittenEvent& e) {
    // The watcher may use the area: no lock is held while it runs.
    EXPECT_FALSE(emu::evntprov::EventLog().empty());
    seen.push_back(e);
  });
  REGHANDLE trigger = registerProvider(kTrigger);
  REGHANDLE other = registerProvider(kOther);
  EVENT_DESCRIPTOR zero{};
  // The members are id, version, channel, level, opcode, task and keyword, in that order. The
  // keyword sets both the highest and the lowest of its 64 bits, so a cut to 32 bits would show in
  // the log.
  EVENT_DESCRIPTOR named{7, 1, 0x10, 4, 0, 3, 0x8000000000000001ull};
  // The unwatched provider writes first, so the log must hold two events in writing order while
  // the watcher has seen just the second.
  EXPECT_EQ(EventWrite(other, &named, 0, nullptr), static_cast<ULONG>(ERROR_SUCCESS));
  EXPECT_EQ(EventWrite(trigger, &zero, 0, nullptr), static_cast<ULONG>(ERROR_SUCCESS));

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].provider, kTrigger);
  EXPECT_EQ(seen[0].descriptor.Id, 0);
  EXPECT_TRUE(seen[0].data.empty());

  auto log = emu::evntprov::EventLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].provider, kOther);
  EXPECT_EQ(log[0].descriptor.Id, 7);
  EXPECT_EQ(log[0].descriptor.Task, 3);
  EXPECT_EQ(log[0].descriptor.Keyword, 0x8000000000000001ull);
  EXPECT_EQ(log[1].provider, kTrigger);
  EventUnregister(trigger);
  EventUnregister(other);
}

TEST(EventWrite, UserDataIsCopiedPerDescriptor) {
  REGHANDLE h = registerProvider(kOther);
  DWORD word = 0x11223344;
  char16_t text[] = u"ab";
  // Each descriptor carries an address as an integer and a size in bytes. For the text that is 6:
  // two characters and the terminator, two bytes each.
  EVENT_DATA_DESCRIPTOR data[2] = {{reinterpret_cast<UINT_PTR>(&word), 4, 0},
                                   {reinterpret_cast<UINT_PTR>(text), sizeof(text), 0}};
  EVENT_DESCRIPTOR d{};
  ASSERT_EQ(EventWrite(h, &d, 2, data), static_cast<ULONG>(ERROR_SUCCESS));
  // Changing the source after the write proves that the log holds its own copy. The expected bytes
  // 44 33 22 11 are the old value in little-endian order.
  word = 0;
  auto log = emu::evntprov::EventLog();
  ASSERT_EQ(log.size(), 1u);
  ASSERT_EQ(log[0].data.size(), 2u);
  EXPECT_EQ(log[0].data[0], (std::vector<BYTE>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(log[0].data[1].size(), 6u);
  EventUnregister(h);
}

TEST(EventWrite, RejectsBadHandlesAndBadEvents) {
  EVENT_DESCRIPTOR d{};
  EXPECT_EQ(EventWrite(0, &d, 0, nullptr), static_cast<ULONG>(ERROR_INVALID_HANDLE));
  REGHANDLE h = registerProvider(kOther);
  EXPECT_EQ(EventWrite(h, nullptr, 0, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // A count of one with no descriptor array is refused, whereas a count of zero with a null array
  // is fine elsewhere in these tests.
  EXPECT_EQ(EventWrite(h, &d, 1, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // One piece of 40 KiB fits the 64 KiB limit of an event, but two make 80 KiB, so it is the sum
  // that must be checked. Both descriptors can point at the same buffer because it is only read.
  std::vector<BYTE> big(40 * 1024);
  EVENT_DATA_DESCRIPTOR two[2] = {{reinterpret_cast<UINT_PTR>(big.data()), 40 * 1024, 0},
                                  {reinterpret_cast<UINT_PTR>(big.data()), 40 * 1024, 0}};
  EXPECT_EQ(EventWrite(h, &d, 2, two), static_cast<ULONG>(ERROR_ARITHMETIC_OVERFLOW));
  // None of the refused writes may leave an entry behind.
  EXPECT_TRUE(emu::evntprov::EventLog().empty());

  EXPECT_EQ(emu::evntprov::RegistrationCount(), 1u);
  EXPECT_EQ(EventUnregister(h), static_cast<ULONG>(ERROR_SUCCESS));
  // Unregistering ends the handle for good: a second unregister and a later write both report an
  // invalid handle.
  EXPECT_EQ(EventUnregister(h), static_cast<ULONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(EventWrite(h, &d, 0, nullptr), static_cast<ULONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(emu::evntprov::RegistrationCount(), 0u);
  REGHANDLE unused = 0;
  EXPECT_EQ(EventRegister(nullptr, nullptr, nullptr, &unused), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
}

TEST(EventWrite, EnabledWhileWatchedAndUnwatchStopsCalls) {
  REGHANDLE h = registerProvider(kTrigger);
  EVENT_DESCRIPTOR d{};
  // A registered provider counts as enabled only while someone watches it, so this is false before
  // Watch and again after Unwatch.
  EXPECT_FALSE(EventEnabled(h, &d));
  int calls = 0;
  int cookie = emu::evntprov::Watch(kTrigger, [&](const emu::evntprov::WrittenEvent&) { ++calls; });
  EXPECT_TRUE(EventEnabled(h, &d));
  EventWrite(h, &d, 0, nullptr);
  emu::evntprov::Unwatch(cookie);
  EXPECT_FALSE(EventEnabled(h, &d));
  EventWrite(h, &d, 0, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(emu::evntprov::EventLog().size(), 2u) << "events are logged whether watched or not";

  // This watcher is left in place on purpose for the reset to remove. The old handle goes with the
  // reset too, hence the new registration; a surviving watcher would raise calls to 2.
  emu::evntprov::Watch(kTrigger, [&](const emu::evntprov::WrittenEvent&) { ++calls; });
  emu::ResetMachine();
  EXPECT_EQ(emu::evntprov::RegistrationCount(), 0u);
  h = registerProvider(kTrigger);
  EventWrite(h, &d, 0, nullptr);
  EXPECT_EQ(calls, 1) << "reset drops the watchers";
}

}  // namespace
