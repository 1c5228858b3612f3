// The index-based scheme interface over the emulated power library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emu/loader.h"
#include "settings/CProcessor.h"
#include "ztpi_fixture.h"

namespace {

using namespace ztpi_test;

// Starts from 77, which is no scheme's index here, so a call that succeeded without setting the
// index would be noticed. The EXPECT reports a failed call but doesn't stop the calling test.
UINT ActiveIndex() {
  CZoltExtDllZtpiForVista ztpi;
  UINT index = 77;
  EXPECT_TRUE(ztpi.GetActivePwrScheme(&index));
  return index;
}

TEST_F(ZtpiSchemes, TheLibraryComesFromTheSystemDirectoryAndGoesWithTheInstance) {
  // Compared as a difference, because other holders may already have the library loaded.
  const int before = emu::loader::RefCount(u"POWRPROF.DLL");
  {
    CZoltExtDllZtpiForVista ztpi;
    ASSERT_TRUE(ztpi.IsLoaded());
    const auto attempts = emu::loader::LoadLog();
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts.back().requested, u"POWRPROF.DLL");
    // This flag limits the search to the System32 directory, so a DLL of the same name beside the
    // program or in the current directory isn't picked up.
    EXPECT_EQ(attempts.back().flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
    EXPECT_EQ(emu::loader::RefCount(u"POWRPROF.DLL"), before + 1);
  }
  // Leaving the block destroyed the instance, which has to release exactly the one reference it
  // took.
  EXPECT_EQ(emu::loader::RefCount(u"POWRPROF.DLL"), before);
}

TEST_F(ZtpiSchemes, TheActiveSchemeIsReportedByIndexAndUnmirroredAsNone) {
  EXPECT_EQ(ActiveIndex(), 10u);
  emu::registry::DeleteKeyTree(MirrorKey(Balanced()));
  // An active scheme without a mirror entry isn't an error: the call still succeeds and reports
  // kNone. ActiveIndex checks that success itself.
  EXPECT_EQ(ActiveIndex(), kNone);

  emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_ACCESS_DENIED);
  CZoltExtDllZtpiForVista ztpi;
  UINT index = 77;
  // A failure of the library is different: the call returns FALSE and the caller's index keeps its
  // old value.
  EXPECT_FALSE(ztpi.GetActivePwrScheme(&index));
  EXPECT_EQ(index, 77u);
}

TEST_F(ZtpiSchemes, ActivatingByIndexTakesTheActiveSchemeForAnUnmappedIndex) {
  CZoltExtDllZtpiForVista ztpi;
  EXPECT_TRUE(ztpi.SetActivePwrScheme(11, nullptr, nullptr));
  EXPECT_EQ(ActiveScheme(), Saver().Value());
  EXPECT_EQ(ActiveIndex(), 11u);

  // Emptying the log makes the count below cover just the next activation.
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(ztpi.SetActivePwrScheme(42, nullptr, nullptr));
  auto activations = CallsOf("PowerSetActiveScheme");
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].scheme, Saver().Value()) << "the active scheme is activated again";

  emu::powrprof::ClearCallLog();
  // For an unmapped index the active scheme has to be looked up first. If that lookup fails there
  // is nothing to activate, and PowerSetActiveScheme must not be reached.
  emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ztpi.SetActivePwrScheme(42, nullptr, nullptr));
  EXPECT_TRUE(CallsOf("PowerSetActiveScheme").empty());

  // Index 10 is mapped, so this failure comes from the activation itself. Saver, activated at the
  // start of the test, stays active.
  emu::powrprof::FailNextCalls("PowerSetActiveScheme", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ztpi.SetActivePwrScheme(10, nullptr, nullptr));
  EXPECT_EQ(ActiveScheme(), Saver().Value());
}

TEST_F(ZtpiSchemes, APolicyThatCannotBeWrittenActivatesNothing) {
  RemoveProcessorStates();
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY policy = {};
  // The policy is written before the scheme is activated, so a failed write must end the call
  // early. Otherwise the system would switch to a scheme that is only partly written.
  EXPECT_FALSE(ztpi.SetActivePwrScheme(11, nullptr, &policy));
  EXPECT_TRUE(CallsOf("PowerSetActiveScheme").empty());
  EXPECT_EQ(ActiveScheme(), Balanced().Value());
}

TEST_F(ZtpiSchemes, TheSchemeKeyIsTheMirrorSubkeyAndAnUnmappedIndexOpensNone) {
  CZoltExtDllZtpiForVista ztpi;
  // The caller owns the returned key and has to close it. The handle count at the end of the test
  // would show a leak.
  HKEY key = ztpi.OpenSchemeKey(11, KEY_READ);
  ASSERT_NE(key, nullptr);
  DWORD index = 0;
  DWORD type = 0;
  DWORD size = sizeof(index);
  EXPECT_EQ(RegQueryValueExW(key, u"SchemeID", nullptr, &type, reinterpret_cast<BYTE*>(&index), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(index, 11u);
  RegCloseKey(key);

  emu::registry::ClearCallLog();
  // Even with full access requested, an unmapped index must not bring a mirror key into being. The
  // log is emptied first, so the loop below sees the calls of this lookup alone.
  EXPECT_EQ(ztpi.OpenSchemeKey(42, KEY_ALL_ACCESS), nullptr);
  for (const auto& call : emu::registry::CallLog()) EXPECT_NE(call.function, "RegCreateKeyExW");
  // Zero covers both halves of the test: the key opened for index 11 is closed, and the failed
  // lookup left no handle open.
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

TEST_F(ZtpiSchemes, TheNameFitsTheCallersBufferOrLeavesItEmpty) {
  CZoltExtDllZtpiForVista ztpi;
  struct Case {
    DWORD bufferChars;
    BOOL result;
    std::u16string text;
  };
  // "Balanced" has 8 characters and needs a ninth for its terminator.
  const Case cases[] = {{64, TRUE, u"Balanced"}, {9, TRUE, u"Balanced"}, {8, FALSE, u""}, {1, FALSE, u""}};
  for (const Case& c : cases) {
    // The buffer really has 64 characters, whatever size the case passes. The x characters past
    // that size show whether the call wrote beyond it.
    std::u16string buffer(64, u'x');
    EXPECT_EQ(ztpi.GetSchemeName(10, buffer.data(), c.bufferChars), c.result) << c.bufferChars;
    EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << c.bufferChars;
    // Searches from the end of the text for the first character that isn't zero, which is the
    // first x left over. For size 9 the name fills 0 to 7, the terminator is at 8 and the x at 9.
    // For size 64 no x is left and the search returns npos, which min turns into 64.
    const size_t firstKept = std::min(buffer.find_first_not_of(u'\0', c.text.size()), buffer.size());
    EXPECT_EQ(firstKept, c.bufferChars) << "the rest of the caller's buffer is cleared";
  }
}

TEST_F(ZtpiSchemes, ANameThatCannotBeReadLeavesTheBufferUntouched) {
  CZoltExtDllZtpiForVista ztpi;
  std::u16string buffer(64, u'x');
  // When the name can't be read at all, the buffer keeps its content. That differs from a buffer
  // that is too small, which comes back cleared.
  EXPECT_FALSE(ztpi.GetSchemeName(42, buffer.data(), 64));
  emu::powrprof::FailNextCalls("PowerReadFriendlyName", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(ztpi.GetSchemeName(10, buffer.data(), 64));
  // Over the 1024 bytes the library is given.
  emu::registry::SetString(OSSchemeKey(Balanced()), u"FriendlyName", std::u16string(600, u'n'));
  EXPECT_FALSE(ztpi.GetSchemeName(10, buffer.data(), 1000));
  EXPECT_EQ(buffer, std::u16string(64, u'x'));
}

TEST_F(ZtpiSchemes, ANameWrittenByIndexIsReadBack) {
  CZoltExtDllZtpiForVista ztpi;
  EXPECT_TRUE(ztpi.SetSchemeName(12, u"Presentation"));
  const auto writes = CallsOf("PowerWriteFriendlyName");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].scheme, High().Value());
  // Without a subgroup and a setting, the library names the scheme itself and not one of its
  // settings.
  EXPECT_FALSE(writes[0].subgroup);
  EXPECT_FALSE(writes[0].setting);
  const auto stored = emu::registry::GetValue(OSSchemeKey(High()), u"FriendlyName");
  ASSERT_TRUE(stored);
  // "Presentation" has 12 characters, which makes 26 bytes with the terminator.
  EXPECT_EQ(stored->data.size(), 2 * (12 + 1)) << "the text with its terminator";

  WCHAR name[64];
  EXPECT_TRUE(ztpi.GetSchemeName(12, name, 64));
  EXPECT_EQ(std::u16string(name), u"Presentation");

  emu::powrprof::ClearCallLog();
  // The index is resolved first, so an unmapped one fails without a call to the library.
  EXPECT_FALSE(ztpi.SetSchemeName(42, u"Nowhere"));
  EXPECT_TRUE(CallsOf("PowerWriteFriendlyName").empty());
}

TEST_F(ZtpiSchemes, DeletingASchemeLeavesItsMirrorToTheNextQuery) {
  CZoltExtDllZtpiForVista ztpi;
  EXPECT_TRUE(ztpi.DeletePwrScheme(11));
  EXPECT_FALSE(emu::registry::KeyExists(OSSchemeKey(Saver())));
  // The order of these checks matters. Deleting removes the system's scheme but leaves the mirror
  // entry, and the IndexToGuid call that follows is what finds the entry stale and removes it. A
  // query made earlier would hide that intermediate state.
  EXPECT_TRUE(emu::registry::KeyExists(MirrorKey(Saver())));
  EXPECT_EQ(CPowerSchemeTable::GetInstance().IndexToGuid(11), MissingSchemeGuid());
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(Saver())));

  emu::powrprof::ClearCallLog();
  // Index 11 no longer maps to a scheme, so the second deletion fails before it reaches the
  // library.
  EXPECT_FALSE(ztpi.DeletePwrScheme(11));
  EXPECT_TRUE(CallsOf("PowerDeleteScheme").empty());
  EXPECT_FALSE(ztpi.DeletePwrScheme(10)) << "the library keeps the active scheme";
  EXPECT_TRUE(emu::registry::KeyExists(OSSchemeKey(Balanced())));
}

// The new scheme takes the first gap counting up from 10. With 10, 11 and 13 taken it gets 12, and
// with 10, 11 and 12 taken it gets 13. An index below ten plays no part: with 3 and 11 taken, as
// with an empty mirror, the answer is 10.
TEST_F(ZtpiSchemes, ANewSchemeIsABalancedCopyWithTheLowestFreeIndexFromTen) {
  struct Case {
    std::vector<std::pair<CGuid, DWORD>> mirrored;
    DWORD expected;
  };
  const Case cases[] = {
      {{{Balanced(), 10}, {Saver(), 11}, {High(), 13}}, 12},
      {{{Balanced(), 10}, {Saver(), 11}, {High(), 12}}, 13},
      {{{Balanced(), 3}, {Saver(), 11}}, 10},
      {{}, 10},
  };
  for (const Case& c : cases) {
    // Schemes made by earlier cases stay in the system, but without a mirror entry they hold no
    // index and don't affect the next case.
    emu::registry::DeleteKeyTree(kMirror);
    for (const auto& [scheme, index] : c.mirrored) Mirror(scheme, index);
    emu::powrprof::ClearCallLog();
    CZoltExtDllZtpiForVista ztpi;
    const CGuid created = ztpi.CreateScheme();
    ASSERT_NE(created, MissingSchemeGuid()) << c.expected;
    EXPECT_EQ(CPowerSchemeTable::GetInstance().GuidToIndex(created), c.expected);
    EXPECT_TRUE(emu::registry::KeyExists(OSSchemeKey(created)));
    for (const CGuid& known : {Balanced(), Saver(), High()}) EXPECT_NE(created, known);
    const auto copies = CallsOf("PowerDuplicateScheme");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].scheme, Balanced().Value());
    // One copied value, the standby timeout on battery, stands for the settings that come over
    // from Balanced.
    EXPECT_EQ(emu::powrprof::SchemeValue(emu::powrprof::Line::Dc, created.Value(), GUID_SLEEP_SUBGROUP,
                                         GUID_STANDBY_TIMEOUT),
              emu::powrprof::SchemeValue(emu::powrprof::Line::Dc, Balanced().Value(), GUID_SLEEP_SUBGROUP,
                                         GUID_STANDBY_TIMEOUT));
  }
}

// Choosing a free index and recording it have to act as one step across instances, since each
// thread uses its own. If two threads could choose before either had recorded, both would take 13.
TEST_F(ZtpiSchemes, ParallelCreationsTakeDifferentIndexes) {
  constexpr int kCreations = 4;
  // Sized up front, so each thread writes its own element and the vector doesn't reallocate. That
  // makes a lock around it unnecessary.
  std::vector<CGuid> created(kCreations);
  std::vector<std::thread> threads;
  for (int i = 0; i < kCreations; ++i) {
    threads.emplace_back([&created, i] {
      CZoltExtDllZtpiForVista ztpi;
      created[i] = ztpi.CreateScheme();
    });
  }
  // The results may be read only after the threads have been joined.
  for (auto& thread : threads) thread.join();
  std::set<DWORD> indexes;
  for (const CGuid& scheme : created) indexes.insert(CPowerSchemeTable::GetInstance().GuidToIndex(scheme));
  // Duplicates would collapse in the set, so four distinct members prove four different indexes.
  // They follow 10, 11 and 12, which are already taken.
  EXPECT_EQ(indexes, (std::set<DWORD>{13, 14, 15, 16}));
}

TEST_F(ZtpiSchemes, ASchemeWhoseIndexCannotBeRecordedIsDeletedAgain) {
  CZoltExtDllZtpiForVista ztpi;
  // The copy is made first and its index is recorded afterwards with RegCreateKeyExW. Failing that
  // call leaves a finished scheme without an index, which has to be removed again.
  emu::registry::FailNextCalls("RegCreateKeyExW", 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ztpi.CreateScheme(), MissingSchemeGuid());
  const auto deletions = CallsOf("PowerDeleteScheme");
  ASSERT_EQ(deletions.size(), 1u);
  // Checked before the optional is dereferenced on the next line.
  ASSERT_TRUE(deletions[0].scheme);
  const CGuid removed(*deletions[0].scheme);
  // The cleanup must hit the new copy, not one of the three schemes that were there before.
  for (const CGuid& known : {Balanced(), Saver(), High()}) EXPECT_NE(removed, known);
  EXPECT_EQ(deletions[0].result, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(emu::registry::KeyExists(OSSchemeKey(removed)));
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(removed)));
}

TEST_F(ZtpiSchemes, ASchemeThatCannotBeCopiedIsNotMirrored) {
  CZoltExtDllZtpiForVista ztpi;
  emu::powrprof::FailNextCalls("PowerDuplicateScheme", 1, ERROR_ACCESS_DENIED);
  emu::registry::ClearCallLog();
  EXPECT_EQ(ztpi.CreateScheme(), MissingSchemeGuid());
  // With no copy made there is nothing to undo, so neither a deletion nor a mirror key may follow.
  EXPECT_TRUE(CallsOf("PowerDeleteScheme").empty());
  for (const auto& call : emu::registry::CallLog()) EXPECT_NE(call.function, "RegCreateKeyExW");
}

TEST_F(ZtpiSchemes, WritingAnUnmappedIndexCreatesASchemeThatStaysWhenTheWriteFails) {
  RemoveProcessorStates();
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY policy = {};
  UINT index = 42;
  // The scheme is created and given index 13 before the policy is written. The failed write
  // doesn't undo that, and the caller gets the new index despite the FALSE result, so it can
  // address the scheme afterwards.
  EXPECT_FALSE(ztpi.WritePwrScheme(&index, u"Mine", u"My own scheme", &policy));
  EXPECT_EQ(index, 13u);
  const CGuid created = CPowerSchemeTable::GetInstance().IndexToGuid(13);
  EXPECT_NE(created, MissingSchemeGuid());
  EXPECT_TRUE(emu::registry::KeyExists(OSSchemeKey(created)));
  EXPECT_TRUE(CallsOf("PowerWriteFriendlyName").empty()) << "nothing is named after a failed write";

  emu::powrprof::ClearCallLog();
  index = 11;
  EXPECT_FALSE(ztpi.WritePwrScheme(&index, u"Mine", u"My own scheme", &policy));
  EXPECT_EQ(index, 11u);
  // With a mapped index the same failure leaves no additional scheme behind.
  EXPECT_TRUE(CallsOf("PowerDuplicateScheme").empty()) << "a mapped index is written in place";
}

// The context must point to an int. The count isn't reset between enumerations, so a test that
// reuses its counter sees the sum.
BOOLEAN CountScheme(UINT, DWORD, LPWSTR, DWORD, LPWSTR, PPOWER_POLICY, LPARAM context) {
  ++*reinterpret_cast<int*>(context);
  return TRUE;
}

TEST_F(ZtpiSchemes, EnumerationVisitsEverySystemSchemeAndReadsOnlyTheMirroredOnes) {
  emu::registry::DeleteKeyTree(kMirror);
  CZoltExtDllZtpiForVista ztpi;
  int visited = 0;
  // Having no mirrored scheme is no failure: the enumeration succeeds without calling back.
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&CountScheme, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_EQ(visited, 0);
  const auto steps = CallsOf("PowerEnumerate");
  ASSERT_EQ(steps.size(), 4u) << "three schemes and the end of the list";
  for (DWORD i = 0; i < steps.size(); ++i) {
    // The list is walked by position, 0 to 3, and the position that answers with
    // ERROR_NO_MORE_ITEMS ends it.
    EXPECT_EQ(steps[i].value, i);
    EXPECT_FALSE(steps[i].scheme);
    EXPECT_FALSE(steps[i].subgroup);
  }
  EXPECT_EQ(steps.back().result, static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  // Texts are read after the mirror check, so skipped schemes cost no further library calls.
  EXPECT_TRUE(CallsOf("PowerReadFriendlyName").empty());

  Mirror(Saver(), 11);
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&CountScheme, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_EQ(visited, 1);
  for (const char* text : {"PowerReadFriendlyName", "PowerReadDescription"}) {
    const auto reads = CallsOf(text);
    ASSERT_EQ(reads.size(), 1u) << text;
    EXPECT_EQ(reads[0].scheme, Saver().Value()) << text;
  }
}

TEST_F(ZtpiSchemes, EnumerationEndsAtAnyFailureOfTheListAndFailsOnTextsAndRecords) {
  CZoltExtDllZtpiForVista ztpi;
  int visited = 0;
  emu::powrprof::FailNextCalls("PowerEnumerate", 1, ERROR_ACCESS_DENIED);
  // An error from the list itself is treated like its end, so the caller gets TRUE with no
  // callbacks and can't tell the two apart.
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&CountScheme, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_TRUE(CallsOf("PowerReadFriendlyName").empty());

  for (const char* text : {"PowerReadFriendlyName", "PowerReadDescription"}) {
    // Just the first read fails, while those of later schemes would work. That the count stays at
    // 0 shows the enumeration stops there and doesn't go on to the next scheme.
    emu::powrprof::FailNextCalls(text, 1, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(ztpi.EnumPwrSchemes(&CountScheme, reinterpret_cast<LPARAM>(&visited))) << text;
  }
  EXPECT_EQ(visited, 0);
  // A record that cannot be read ends the enumeration before its scheme's callback.
  emu::registry::DeleteKeyTree(emu::powrprof::SettingKey(GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT));
  EXPECT_FALSE(ztpi.EnumPwrSchemes(&CountScheme, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_EQ(visited, 0);
}

TEST_F(ZtpiSchemes, ValueIndexesGoThroughWithNoGuidAsNull) {
  CZoltExtDllZtpiForVista ztpi;
  const CGuid scheme = Saver();
  const CGuid subgroup(GUID_SLEEP_SUBGROUP);
  const CGuid setting(GUID_STANDBY_TIMEOUT);
  // Different numbers for the two lines, 1200 and 300, would reveal a call that went to the wrong
  // one.
  EXPECT_EQ(ztpi.WriteACValueIndex(scheme, subgroup, setting, 1200), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ztpi.WriteDCValueIndex(scheme, subgroup, setting, 300), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD ac = 0;
  DWORD dc = 0;
  EXPECT_EQ(ztpi.ReadACValueIndex(scheme, subgroup, setting, &ac), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ztpi.ReadDCValueIndex(scheme, subgroup, setting, &dc), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ac, 1200u);
  EXPECT_EQ(dc, 300u);
  EXPECT_EQ(emu::powrprof::SchemeValue(emu::powrprof::Line::Ac, Saver().Value(), GUID_SLEEP_SUBGROUP,
                                       GUID_STANDBY_TIMEOUT),
            1200u);

  emu::powrprof::ClearCallLog();
  DWORD value = 0;
  // The results are ignored on purpose, since just the arguments that reach the library matter
  // here. NoGuid() arrives as a null pointer, while NO_SUBGROUP_GUID is a real GUID and must
  // arrive as one.
  ztpi.ReadACValueIndex(NoGuid(), CGuid(NO_SUBGROUP_GUID), CGuid(GUID_LOCK_CONSOLE_ON_WAKE), &value);
  ztpi.WriteDCValueIndex(scheme, NoGuid(), NoGuid(), 1);
  const auto calls = emu::powrprof::CallLog();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].scheme);
  EXPECT_EQ(calls[0].subgroup, NO_SUBGROUP_GUID);
  EXPECT_EQ(calls[1].scheme, Saver().Value());
  EXPECT_FALSE(calls[1].subgroup);
  EXPECT_FALSE(calls[1].setting);
}

TEST_F(ZtpiSchemes, AValueIndexCallAnswersTheLibrarysOwnCode) {
  CZoltExtDllZtpiForVista ztpi;
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DISABLED_BY_POLICY);
  // The library's code comes back unchanged, so a caller can tell a setting locked by policy from
  // other failures.
  EXPECT_EQ(ztpi.WriteACValueIndex(Saver(), CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_STANDBY_TIMEOUT), 60),
            static_cast<DWORD>(ERROR_ACCESS_DISABLED_BY_POLICY));
  emu::powrprof::FailNextCalls("PowerReadDCValueIndex", 1, ERROR_FILE_NOT_FOUND);
  DWORD value = 77;
  EXPECT_EQ(ztpi.ReadDCValueIndex(Saver(), CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_STANDBY_TIMEOUT), &value),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A failed read leaves the caller's value as it was.
  EXPECT_EQ(value, 77u);
}

}  // namespace

namespace {

using namespace ztpi_test;

TEST_F(ZtpiSchemes, ProcessorThrottlesGoThroughTheProcessorSpeedSetting) {
  struct Case {
    UCHAR written;
    UCHAR readBack;
  };
  // 7 names no throttle policy and is written as full speed.
  const Case cases[] = {{PO_THROTTLE_NONE, PO_THROTTLE_NONE},
                        {PO_THROTTLE_CONSTANT, PO_THROTTLE_CONSTANT},
                        {PO_THROTTLE_DEGRADE, PO_THROTTLE_DEGRADE},
                        {PO_THROTTLE_ADAPTIVE, PO_THROTTLE_ADAPTIVE},
                        {7, PO_THROTTLE_NONE}};
  CZoltExtDllZtpiForVista ztpi;
  for (const Case& c : cases) {
    MACHINE_PROCESSOR_POWER_POLICY written = {};
    written.ProcessorPolicyAc.DynamicThrottle = c.written;
    // The DC side keeps one policy while the AC side changes from case to case, so mixing up the
    // lines would show in most cases.
    written.ProcessorPolicyDc.DynamicThrottle = PO_THROTTLE_DEGRADE;
    ASSERT_TRUE(ztpi.WriteProcessorPwrScheme(11, &written)) << int(c.written);
    MACHINE_PROCESSOR_POWER_POLICY read;
    std::memset(&read, 0x5A, sizeof(read));
    ASSERT_TRUE(ztpi.ReadProcessorPwrScheme(11, &read)) << int(c.written);
    EXPECT_EQ(read.ProcessorPolicyAc.DynamicThrottle, c.readBack) << int(c.written);
    EXPECT_EQ(read.ProcessorPolicyDc.DynamicThrottle, PO_THROTTLE_DEGRADE) << int(c.written);
    // The throttles are filled in and the rest of the record keeps its old bytes, so callers have
    // to initialise it themselves.
    EXPECT_EQ(read.Revision, 0x5A5A5A5Au) << "no other field is filled";
  }
  // Only the scheme written changed.
  MACHINE_PROCESSOR_POWER_POLICY other = {};
  ASSERT_TRUE(ztpi.ReadProcessorPwrScheme(12, &other));
  EXPECT_NE(other.ProcessorPolicyDc.DynamicThrottle, PO_THROTTLE_DEGRADE);
}

TEST_F(ZtpiSchemes, ProcessorIndexOneOnlyTellsWhetherProcessorSettingsExist) {
  // Index 1 is a mirrored scheme here, and is still not read.
  Mirror(Saver(), 1);
  CZoltExtDllZtpiForVista ztpi;
  MACHINE_PROCESSOR_POWER_POLICY policy;
  std::memset(&policy, 0x5A, sizeof(policy));
  // For index 1 the result says whether processor settings exist, and the record stays untouched
  // even when that is TRUE. A caller must not take the record as filled after such a call.
  EXPECT_EQ(ztpi.ReadProcessorPwrScheme(1, &policy), CProcessor().IsAvailable());
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&policy);
  for (size_t i = 0; i < sizeof(policy); ++i) ASSERT_EQ(bytes[i], 0x5A) << i;

  MACHINE_PROCESSOR_POWER_POLICY unmapped = {};
  EXPECT_FALSE(ztpi.ReadProcessorPwrScheme(42, &unmapped));
  // Unlike WritePwrScheme, the processor write creates no scheme for an unmapped index but simply
  // fails.
  EXPECT_FALSE(ztpi.WriteProcessorPwrScheme(42, &unmapped));
}

}  // namespace
