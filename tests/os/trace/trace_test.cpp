/*
 * Checks tracing from both ends: a provider registers and writes messages, while emu::trace plays
 * the session that enables it and the sink that collects its events. Sessions are matched to
 * providers by GUID and reach them through a callback, which these tests use to fill a vector. The
 * sink collects messages whether or not a session is running. Resetting the machine ends sessions,
 * empties the sink and turns the echo to stderr off.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "emu/machine.h"
#include "emu/trace.h"
#include "windows.h"

namespace {

constexpr GUID kGuid = {0x1b2c3d4e, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kOther = {0x9, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 9}};

// One callback call, with the logger handle reduced to whether there was one.
struct Enable {
  bool enabled;
  UCHAR level;
  ULONG flags;
  bool hasLogger;
};

// The context is the address of the vector given at registration, so that vector must outlive the
// registration.
void record(PVOID context, BOOLEAN enabled, UCHAR level, ULONG flags, TRACEHANDLE logger) {
  static_cast<std::vector<Enable>*>(context)->push_back({enabled != 0, level, flags, logger != 0});
}

class Tracing : public testing::Test {
 protected:
  // The callback writes into a member of this fixture, so the provider has to go before the
  // fixture does. A zero handle means there is nothing left to unregister.
  void TearDown() override {
    if (provider) UnregisterTraceProvider(provider);
  }
  std::vector<Enable> enables;
  TRACEHANDLE provider = 0;
};

TEST_F(Tracing, SessionsEnableAndDisableTheProviderThroughItsCallback) {
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"ZoltDriver", record, &enables, &provider), ERROR_SUCCESS);
  // Registering alone does not call back when no session is running for the GUID.
  EXPECT_TRUE(enables.empty());
  ASSERT_EQ(emu::trace::Providers().size(), 1u);
  EXPECT_EQ(emu::trace::Providers()[0].name, u"ZoltDriver");
  EXPECT_TRUE(emu::trace::Providers()[0].controlGuid == kGuid);

  // A session for another GUID must not reach this provider.
  emu::trace::EnableProvider(kOther, TRACE_LEVEL_VERBOSE);
  EXPECT_TRUE(enables.empty());
  emu::trace::EnableProvider(kGuid, TRACE_LEVEL_WARNING, 0x3);
  emu::trace::DisableProvider(kGuid);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_TRUE(enables[0].enabled);
  EXPECT_EQ(enables[0].level, TRACE_LEVEL_WARNING);
  EXPECT_EQ(enables[0].flags, 0x3u);
  EXPECT_TRUE(enables[0].hasLogger);
  EXPECT_FALSE(enables[1].enabled);

  ASSERT_EQ(UnregisterTraceProvider(provider), ERROR_SUCCESS);
  emu::trace::EnableProvider(kGuid, TRACE_LEVEL_ERROR);
  EXPECT_EQ(enables.size(), 2u) << "called after unregistering";
  EXPECT_EQ(UnregisterTraceProvider(provider), static_cast<ULONG>(ERROR_INVALID_HANDLE));
  // Already unregistered above; zero keeps TearDown from doing it again.
  provider = 0;
}

TEST_F(Tracing, ASessionAlreadyRunningEnablesAtRegistration) {
  // The session comes first here and must be remembered by GUID, so that registration itself
  // delivers the callback with the same level and flags.
  emu::trace::EnableProvider(kGuid, TRACE_LEVEL_INFORMATION, 0x10);
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"ZoltDriver", record, &enables, &provider), ERROR_SUCCESS);
  ASSERT_EQ(enables.size(), 1u);
  EXPECT_TRUE(enables[0].enabled);
  EXPECT_EQ(enables[0].level, TRACE_LEVEL_INFORMATION);
  EXPECT_EQ(enables[0].flags, 0x10u);
}

TEST_F(Tracing, TheSinkRecordsEveryMessageWithoutASession) {
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"ZoltDriver", nullptr, nullptr, &provider), ERROR_SUCCESS);
  EXPECT_EQ(TraceMessageWrite(provider, TRACE_LEVEL_ERROR, 0x1, u"failed, 0x80004005"), ERROR_SUCCESS);
  DWORD other = 0;
  // Joining at once fixes the order of the two events and makes the thread's write to other
  // visible before it is read.
  std::thread([&] {
    other = GetCurrentThreadId();
    TraceMessageWrite(provider, TRACE_LEVEL_VERBOSE, 0x2, u"detail");
  }).join();
  const auto events = emu::trace::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].provider, u"ZoltDriver");
  EXPECT_EQ(events[0].level, TRACE_LEVEL_ERROR);
  EXPECT_EQ(events[0].flags, 0x1u);
  EXPECT_EQ(events[0].text, u"failed, 0x80004005");
  EXPECT_EQ(events[0].threadId, GetCurrentThreadId());
  EXPECT_EQ(events[1].threadId, other);
  emu::trace::ClearEvents();
  EXPECT_TRUE(emu::trace::Events().empty());
  EXPECT_EQ(TraceMessageWrite(0x42, TRACE_LEVEL_ERROR, 0, u"x"), static_cast<ULONG>(ERROR_INVALID_HANDLE));
}

TEST_F(Tracing, EchoCopiesSevereEnoughMessagesToStderr) {
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"ZoltDriver", nullptr, nullptr, &provider), ERROR_SUCCESS);
  // Capturing starts before the first message, so the exact comparison at the end also proves that
  // nothing is echoed by default.
  testing::internal::CaptureStderr();
  TraceMessageWrite(provider, TRACE_LEVEL_ERROR, 0, u"silent by default");
  // Lower numbers are more severe: error (2) is within warning (3) and is echoed, information (4)
  // is not.
  emu::trace::SetEcho(TRACE_LEVEL_WARNING);
  TraceMessageWrite(provider, TRACE_LEVEL_ERROR, 0, u"an error");
  TraceMessageWrite(provider, TRACE_LEVEL_INFORMATION, 0, u"too chatty");
  emu::ResetMachine();  // turns the echo off again
  // More severe than the echoed error, so only the reset can explain its absence.
  TraceMessageWrite(provider, TRACE_LEVEL_CRITICAL, 0, u"after reset");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[ZoltDriver] error: an error\n");
}

TEST_F(Tracing, ResetEndsSessionsAndEmptiesTheSink) {
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"ZoltDriver", record, &enables, &provider), ERROR_SUCCESS);
  TraceMessageWrite(provider, TRACE_LEVEL_ERROR, 0, u"x");
  emu::trace::EnableProvider(kGuid, TRACE_LEVEL_VERBOSE);
  emu::ResetMachine();
  EXPECT_TRUE(emu::trace::Events().empty());
  TRACEHANDLE second = 0;
  std::vector<Enable> secondEnables;
  // Uses the same GUID, so a session that survived the reset would call back during this
  // registration, as in the test of a session already running.
  ASSERT_EQ(RegisterTraceProvider(kGuid, u"Again", record, &secondEnables, &second), ERROR_SUCCESS);
  EXPECT_TRUE(secondEnables.empty()) << "the session outlived the reset";
  // TearDown knows only the first handle, and this callback's vector is local to the test, so it
  // must be unregistered here.
  UnregisterTraceProvider(second);
}

}  // namespace
