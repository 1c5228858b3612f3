#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "emu/console.h"
#include "emu/kernel.h"
#include "rapid_resume_fixture.h"
#include "sleep/CRapidResumeAction.h"
#include "windows.h"

namespace {

const std::vector<std::u16string> kNamedEvents = {u"RapidResumeTerminate", u"RapidResumeConfigChange",
                                                  u"RapidResumeDisabledEvent", u"LkProfileChangeNotifyEvent"};

TEST(RapidResumeAction, MakesItsEventsTimerAndDummyDesktop) {
  const size_t before = emu::kernel::OpenHandles();
  {
    CRapidResumeAction action;
    for (const auto& name : kNamedEvents) {
      const auto state = emu::kernel::State(name);
      EXPECT_TRUE(state.exists) << std::string(name.begin(), name.end());
      EXPECT_EQ(state.kind, emu::core::ObjectKind::Event);
      EXPECT_FALSE(state.signalled);
    }
    // Six events, the timer and the desktop; the thread's desktop handle is
    // the process's and stays.
    EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), 6u);
    EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::WaitableTimer), 1u);
    const auto desktops = emu::console::CreatedDesktops();
    ASSERT_EQ(desktops.size(), 1u);
    EXPECT_EQ(desktops[0].name, u"DummyDesktopForInstantResume");
    EXPECT_EQ(desktops[0].flags, 0u);
    EXPECT_EQ(desktops[0].access, static_cast<ACCESS_MASK>(GENERIC_ALL));
    EXPECT_NE(action.Desktop().Handle(), nullptr);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(action.Desktop().ThreadDesktopName())), u"Default");
    EXPECT_FALSE(action.IsLidActionChanged());
  }
  for (const auto& name : kNamedEvents) EXPECT_FALSE(emu::kernel::State(name).exists);
  EXPECT_TRUE(emu::console::OpenDesktops().empty());
  EXPECT_LE(emu::kernel::OpenHandles(), before + 1);
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), 0u);
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::WaitableTimer), 0u);
}

// The named events are shared with Rapid Resume's tools: existing ones are
// opened as they are, and the tools' handles outlive the action object.
TEST(RapidResumeAction, OpensEventsThatExistAlready) {
  ASSERT_TRUE(emu::kernel::CreateEvent(u"RapidResumeConfigChange", true, true));
  {
    CRapidResumeAction action;
    EXPECT_TRUE(emu::kernel::State(u"RapidResumeConfigChange").signalled);
  }
  EXPECT_TRUE(emu::kernel::State(u"RapidResumeConfigChange").exists);
}

TEST(RapidResumeAction, WhatCannotBeMadeIsLeftAbsent) {
  // A mutex holding an event's name keeps that event from being made.
  ASSERT_TRUE(emu::kernel::CreateMutex(u"RapidResumeTerminate"));
  emu::console::FailNextCreateDesktop(ERROR_ACCESS_DENIED);
  {
    CRapidResumeAction action;
    EXPECT_EQ(action.Desktop().Handle(), nullptr);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(action.Desktop().ThreadDesktopName())), u"Default");
    EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), 5u);
    EXPECT_TRUE(emu::kernel::State(u"LkProfileChangeNotifyEvent").exists);
  }
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), 0u);
  EXPECT_EQ(emu::kernel::State(u"RapidResumeTerminate").kind, emu::core::ObjectKind::Mutex);
}

TEST(RapidResumeAction, KeepsTheLidActionMark) {
  CRapidResumeAction action;
  action.MarkLidActionChanged();
  EXPECT_TRUE(action.IsLidActionChanged());
  action.MarkLidActionChanged();
  EXPECT_TRUE(action.IsLidActionChanged());
}

TEST(RapidResumeActionInstance, ParallelFirstUsesMakeOneObject) {
  rapid_resume_fixture::InFreshProcess([]() -> std::string {
    constexpr int kThreads = 8;
    std::vector<CRapidResumeAction*> seen(kThreads);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        seen[i] = &CRapidResumeAction::Instance();
      });
    }
    for (auto& thread : threads) thread.join();
    for (auto* action : seen) {
      if (action != seen[0]) return "two instances";
    }
    if (emu::console::CreatedDesktops().size() != 1) return "not one desktop";
    if (emu::kernel::OpenHandles(emu::core::ObjectKind::Event) != 6) return "not six events";
    return {};
  });
}

}  // namespace
