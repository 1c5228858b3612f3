// Named objects shared with another process (the test face), across sessions
// and prefixes, and what creating and opening names answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/kernel.h"
#include "emu/machine.h"
#include "emu/security.h"
#include "windows.h"

namespace {

using emu::core::ObjectKind;

// Closes the handle on each way out of a test, including the early return and the return inside a
// failed ASSERT. It must not be copied, because both copies would close the same handle.
struct Closer {
  HANDLE h;
  ~Closer() {
    if (h) CloseHandle(h);
  }
};

// One pairing of a name used by this process with a name used by the face, each in its own
// session. The flag says whether both must lead to the same object.
struct SharingCase {
  const char* label;
  DWORD processSession;
  const char16_t* processName;
  DWORD faceSession;
  const char16_t* faceName;
  bool shared;
};

class NamedSharing : public testing::TestWithParam<SharingCase> {};

TEST_P(NamedSharing, ProcessSeesFaceEventOnlyInTheSameNamespace) {
  const auto& c = GetParam();
  // Set before the open, because the session decides where a name without the Global prefix is
  // looked up.
  emu::kernel::SetProcessSession(c.processSession);
  ASSERT_TRUE(emu::kernel::CreateEvent(c.faceName, true, false, c.faceSession));
  HANDLE h = OpenEventW(EVENT_ALL_ACCESS, FALSE, c.processName);
  Closer closer{h};
  if (!c.shared) {
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  ASSERT_NE(h, nullptr);
  // Checks both directions: a signal given by the face is seen through the handle, and a reset
  // through the handle is seen by the face. Two separate events would fail one of the two.
  ASSERT_TRUE(emu::kernel::Signal(c.faceName, c.faceSession));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(h));
  EXPECT_FALSE(emu::kernel::State(c.faceName, c.faceSession).signalled);
}

INSTANTIATE_TEST_SUITE_P(
    Namespaces, NamedSharing,
    testing::Values(SharingCase{"GlobalAcrossSessions", 1, u"Global\\Ev", 2, u"Global\\Ev", true},
                    SharingCase{"NamesCompareCaseByCase", 1, u"Global\\EV", 2, u"Global\\Ev", false},
                    SharingCase{"BareNameInOwnSession", 1, u"Ev", 1, u"Local\\Ev", true},
                    SharingCase{"LocalInOtherSessionHidden", 1, u"Local\\Ev", 2, u"Local\\Ev", false},
                    SharingCase{"BareNameIsNotGlobalInSessionOne", 1, u"Ev", 1, u"Global\\Ev", false},
                    SharingCase{"SessionZeroLocalIsGlobal", 0, u"Ev", 1, u"Global\\Ev", true}),
    [](const testing::TestParamInfo<SharingCase>& i) { return std::string(i.param.label); });

TEST(NamedObjects, CreatingAnExistingNameOpensItAndSaysSo) {
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Shared");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // The second create's arguments do not change the existing event.
  HANDLE second = CreateEventW(nullptr, FALSE, TRUE, u"Global\\Shared");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(first, second);
  // The second create asked for a signalled event with automatic reset. The timeout here and the
  // two successful waits below show that neither wish was applied.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  SetEvent(second);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "still manual reset";

  HANDLE m1 = CreateMutexW(nullptr, FALSE, u"Mx");
  // Asks for initial ownership, which counts only when the call really creates the mutex. A caller
  // that relies on it has to check for ERROR_ALREADY_EXISTS and then wait.
  HANDLE m2 = CreateMutexW(nullptr, TRUE, u"Mx");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(emu::kernel::State(u"Mx").held) << "opening an existing mutex takes no ownership";
  for (HANDLE h : {first, second, m1, m2}) CloseHandle(h);
}

// All kinds of object share one set of names. A name held by another type is reported as
// ERROR_INVALID_HANDLE by create and open alike, not as missing and not as existing.
TEST(NamedObjects, NameHeldByAnotherTypeIsRefused) {
  HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, u"Taken");
  ASSERT_NE(ev, nullptr);
  // Sets a known value first, so the error checked below must come from the failed create.
  SetLastError(0);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Taken"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, u"Taken"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"Taken"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(emu::kernel::CreateTimer(u"Global\\FaceTimer", true));
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"Global\\FaceTimer"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(emu::kernel::CreateMutex(u"Taken")) << "the face meets the same clash";
  CloseHandle(ev);
}

TEST(NamedObjects, OpeningMissingNameFails) {
  struct Case {
    const char* label;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    HANDLE (*open)();
  };
  const Case cases[] = {
      {"event", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Missing"); }},
      {"mutex", [] { return OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"Missing"); }},
      {"mapping", [] { return OpenFileMappingW(FILE_MAP_READ, FALSE, u"Missing"); }},
      {"timer", [] { return OpenWaitableTimerW(TIMER_ALL_ACCESS, FALSE, u"Missing"); }},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.open(), nullptr) << c.label;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << c.label;
  }
}

TEST(NamedObjects, NamesDifferingInCaseAreTwoObjects) {
  HANDLE lower = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Foo");
  ASSERT_NE(lower, nullptr);
  HANDLE upper = CreateEventW(nullptr, TRUE, FALSE, u"Global\\FOO");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "not the existing one";
  // Signalling one and finding the other still unsignalled proves that there are two events, not
  // two handles to one.
  SetEvent(upper);
  EXPECT_EQ(WaitForSingleObject(lower, 0), WAIT_TIMEOUT);
  // A third spelling matches neither of them.
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"Global\\foo"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  CloseHandle(lower);
  CloseHandle(upper);
}

TEST(NamedObjects, ABackslashOutsideTheGlobalOrLocalPrefixIsABadPath) {
  // Apart from the one that ends the Global or Local prefix, no backslash may appear. Globals is
  // not a known prefix, and the doubled backslash leaves one at the start of the name after
  // Global.
  const char16_t* const names[] = {u"A\\B", u"Global\\A\\B", u"Local\\A\\B", u"Globals\\A", u"\\A",
                                   u"Global\\\\A"};
  for (const char16_t* name : names) {
    // Narrows the name character by character for the trace, which works because the names are
    // plain ASCII.
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(emu::kernel::CreateEvent(name, true, false));
  }
  // After all the refused calls no handle may be left behind.
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

TEST(NamedObjects, ThePrefixIgnoresCaseButTheNameDoesNot) {
  HANDLE global = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Prefixed");
  ASSERT_NE(global, nullptr);
  HANDLE lower = OpenEventW(SYNCHRONIZE, FALSE, u"global\\Prefixed");
  ASSERT_NE(lower, nullptr) << "the prefix is a link, looked up without regard to case";
  // Here the prefix would match but the rest differs in case, so the answer is not found instead
  // of a bad path.
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"GLOBAL\\PREFIXED"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Only a handle is asked for, not a new object. In session 0 a local name falls together with
  // the global one, and this create may then open the event made above.
  HANDLE local = CreateEventW(nullptr, TRUE, FALSE, u"LOCAL\\Prefixed");
  EXPECT_NE(local, nullptr) << GetLastError();
  CloseHandle(local);
  CloseHandle(lower);
  CloseHandle(global);
}

TEST(NamedObjects, NameLivesWhileAnyReferenceDoes) {
  HANDLE h = CreateEventW(nullptr, TRUE, TRUE, u"Global\\Lives");
  // Takes a second reference on the face's side. Closing the process's handle then leaves the
  // object and its signalled state in place, and the name goes only when the face closes too.
  ASSERT_TRUE(emu::kernel::Open(u"Global\\Lives"));
  CloseHandle(h);
  EXPECT_TRUE(emu::kernel::State(u"Global\\Lives").signalled) << "the face's reference keeps it";
  ASSERT_TRUE(emu::kernel::Close(u"Global\\Lives"));
  EXPECT_FALSE(emu::kernel::State(u"Global\\Lives").exists);
  // A fresh create is a new object, not the old one.
  HANDLE again = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Lives");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // The first event was created signalled and this one is not, so the timeout proves that no state
  // was carried over.
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
  CloseHandle(again);
}

// A descriptor whose DACL is present and empty grants nobody anything.
struct DenyAll {
  SECURITY_DESCRIPTOR sd;
  ACL acl;
  SECURITY_ATTRIBUTES sa;
  DenyAll() {
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    // The size covers the ACL header alone, so there is no room for an entry.
    InitializeAcl(&acl, sizeof(acl), ACL_REVISION);
    // The list has to be given as present and non-null. A null DACL would mean the opposite and
    // let everyone in. This call must come after the descriptor is initialized, as that resets it.
    SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE);
    sa = {sizeof(sa), &sd, FALSE};
  }
};

TEST(NamedObjects, OpenChecksAccessAgainstTheCreatorsSecurity) {
  DenyAll deny;
  ASSERT_TRUE(emu::kernel::CreateEvent(u"Global\\Locked", true, false, emu::kernel::kProcessSession, &deny.sa));
  EXPECT_NE(emu::kernel::SecurityOf(u"Global\\Locked"), nullptr);
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, u"Global\\Locked"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Creating a name that exists is an open in disguise and needs access too, so it reports denied
  // and not already existing.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"Global\\Locked"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // The descriptor governs later opens by name. The handle returned by the create does not pass
  // through it, but the same process is refused when it opens the mutex again.
  HANDLE own = CreateMutexW(&deny.sa, FALSE, u"Global\\LockedMutex");
  ASSERT_NE(own, nullptr) << "the creator's own handle has full access";
  EXPECT_NE(emu::kernel::SecurityOf(u"Global\\LockedMutex"), nullptr);
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"Global\\LockedMutex"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(own);
}

// Access is checked when the name is opened and then stays with the handle. SYNCHRONIZE allows
// waiting and EVENT_MODIFY_STATE allows setting, and neither includes the other.
TEST(NamedObjects, DefaultSecurityOpensAndHandleKeepsTheAccessAsked) {
  ASSERT_TRUE(emu::kernel::CreateEvent(u"Open", false, false));
  EXPECT_TRUE(emu::security::Describe(emu::kernel::SecurityOf(u"Open")).defaultSecurity);
  EXPECT_EQ(OpenEventW(0, FALSE, u"Open"), nullptr) << "asking for no access at all";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE syncOnly = OpenEventW(SYNCHRONIZE, FALSE, u"Open");
  ASSERT_NE(syncOnly, nullptr);
  EXPECT_FALSE(SetEvent(syncOnly));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE modifyOnly = OpenEventW(EVENT_MODIFY_STATE, FALSE, u"Open");
  ASSERT_NE(modifyOnly, nullptr);
  EXPECT_TRUE(SetEvent(modifyOnly));
  EXPECT_EQ(WaitForSingleObject(modifyOnly, 0), WAIT_FAILED) << "waiting needs SYNCHRONIZE";
  // The signal was set through the other handle and is seen here, so both handles reach the same
  // event.
  EXPECT_EQ(WaitForSingleObject(syncOnly, 0), WAIT_OBJECT_0);
  CloseHandle(syncOnly);
  CloseHandle(modifyOnly);
}

TEST(NamedObjects, DefaultSecurityAdmitsTheCreatorSystemAndAdministratorsOnly) {
  HANDLE mine = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Mine");
  ASSERT_NE(mine, nullptr);
  const auto described = emu::security::Describe(emu::kernel::SecurityOf(u"Global\\Mine"));
  EXPECT_EQ(described.owner, "S-1-5-21-1000-1000-1000-1001");
  using Ace = emu::security::AceDescription;
  // The entries are compared in order: the creating user first, then LocalSystem (S-1-5-18) and
  // the Administrators group (S-1-5-32-544), each with full access.
  EXPECT_EQ(described.aces, (std::vector<Ace>{{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, "S-1-5-21-1000-1000-1000-1001"},
                                              {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, "S-1-5-18"},
                                              {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, "S-1-5-32-544"}}));
  struct Case {
    const char* who;
    std::string sid;
    std::vector<std::string> groups;
    bool admitted;
  } cases[] = {
      {"the creator", "S-1-5-21-1000-1000-1000-1001", {"S-1-1-0", "S-1-5-32-545"}, true},
      {"another user", "S-1-5-21-1000-1000-1000-1002", {"S-1-1-0", "S-1-5-32-545", "S-1-5-11"}, false},
      {"an administrator", "S-1-5-21-1000-1000-1000-1003", {"S-1-1-0", "S-1-5-32-544"}, true},
      {"LocalSystem", "S-1-5-18", {"S-1-1-0"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    // Changes who the process is while the event keeps the descriptor from its creation, so the
    // same open is tried as four different callers.
    emu::security::SetTokenUser({c.sid, u"Someone", u"NOTEBOOK"});
    emu::security::SetTokenGroups(c.groups);
    HANDLE opened = OpenEventW(SYNCHRONIZE, FALSE, u"Global\\Mine");
    EXPECT_EQ(opened != nullptr, c.admitted);
    if (!c.admitted) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // Create must agree with open: an admitted caller is told that the event exists, and the
    // others are denied.
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Mine");
    EXPECT_EQ(created != nullptr, c.admitted);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.admitted ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED));
    for (HANDLE h : {opened, created})
      if (h) CloseHandle(h);
  }
  // What another user creates without a descriptor is theirs in turn.
  HANDLE theirs = CreateMutexW(nullptr, FALSE, u"Global\\Theirs");
  ASSERT_NE(theirs, nullptr);
  // Back to the first user, now without the Administrators group. Neither the user nor the groups
  // are on the new mutex's list, so the open fails.
  emu::security::SetTokenUser({"S-1-5-21-1000-1000-1000-1001", u"User", u"NOTEBOOK"});
  emu::security::SetTokenGroups({"S-1-1-0", "S-1-5-32-545"});
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Global\\Theirs"), nullptr);
  CloseHandle(theirs);
  CloseHandle(mine);
}

TEST(NamedObjects, HandlesAreCountedAndClosedOnce) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
  EXPECT_EQ(emu::kernel::OpenHandles(ObjectKind::Event), 1u);
  EXPECT_EQ(emu::kernel::OpenHandles(ObjectKind::Mutex), 1u);
  HANDLE dup = nullptr;
  // DUPLICATE_SAME_ACCESS copies the source handle's rights, and the access argument of 0 is
  // ignored.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(emu::kernel::OpenHandles(ObjectKind::Event), 2u);
  EXPECT_TRUE(CloseHandle(e));
  SetEvent(dup);
  EXPECT_EQ(WaitForSingleObject(dup, 0), WAIT_OBJECT_0) << "the duplicate reaches the same event";
  // The value stopped being a handle with the first close, although the event lives on through the
  // duplicate.
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(dup);
  CloseHandle(m);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

TEST(NamedObjects, SessionsAreWhatTheFaceSets) {
  // Starts at a value that no check expects, so a call that succeeds without writing the session
  // would be noticed.
  DWORD session = 99;
  ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
  EXPECT_EQ(session, 0u);
  EXPECT_EQ(WTSGetActiveConsoleSessionId(), 1u);
  emu::kernel::SetProcessSession(3);
  emu::kernel::SetActiveConsoleSession(4);
  ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
  EXPECT_EQ(session, 3u);
  EXPECT_EQ(WTSGetActiveConsoleSessionId(), 4u);
  // A process id other than this one is unknown and makes the call fail.
  EXPECT_FALSE(ProcessIdToSessionId(GetCurrentProcessId() + 1, &session));
}

TEST(NamedObjects, ResetEmptiesTheMachine) {
  // Leaves something behind in several places: an open handle, a mutex held by the face, a changed
  // session and three pending thread failures. The checks after the reset go through them one by
  // one.
  HANDLE h = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Before");
  ASSERT_TRUE(emu::kernel::CreateMutex(u"Global\\FaceBefore"));
  ASSERT_EQ(emu::kernel::Hold(u"Global\\FaceBefore"), WAIT_OBJECT_0);
  emu::kernel::SetProcessSession(5);
  emu::kernel::FailNextThreadStarts(3);
  emu::ResetMachine();
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
  EXPECT_FALSE(SetEvent(h)) << "the old handle is gone";
  EXPECT_FALSE(emu::kernel::State(u"Global\\Before").exists);
  EXPECT_FALSE(emu::kernel::State(u"Global\\FaceBefore").exists);
  DWORD session = 99;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  EXPECT_EQ(session, 0u);
  // Would fail if one of the pending start failures had survived the reset.
  HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  EXPECT_NE(t, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
}

}  // namespace
