// The scheme interface's records through the real setting groups of a scheme,
// over the emulated power library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/sysinfo.h"
#include "ztpi_fixture.h"

namespace {

using namespace ztpi_test;
using emu::powrprof::Line;
using emu::powrprof::SchemeValue;

// An empty optional compares unequal to any number, so an expectation such as `== 900u` also fails
// when the scheme holds no value for the setting.
std::optional<DWORD> Value(Line line, const CGuid& scheme, const GUID& subgroup, const GUID& setting) {
  return SchemeValue(line, scheme.Value(), subgroup, setting);
}

// Sets each byte of the record to 0x5A, padding included. A 32-bit field the code under test
// leaves alone then still reads 0x5A5A5A5A, and two untouched records are equal under memcmp.
// Record has to be a plain C struct, because memset overwrites it whole.
template <class Record>
Record Filled() {
  Record record;
  std::memset(&record, 0x5A, sizeof(record));
  return record;
}

// In each pair of timeouts the AC and DC numbers differ, so a write that swapped the two power
// lines would show up. The number 900 occurs twice, as the AC video timeout and as the DC idle
// timeout.
POWER_POLICY SamplePolicy() {
  POWER_POLICY policy = {};
  policy.user.VideoTimeoutAc = 900;
  policy.user.VideoTimeoutDc = 240;
  policy.user.SpindownTimeoutAc = 1800;
  policy.user.SpindownTimeoutDc = 600;
  // With the sleep action, the idle timeout lands in the scheme's standby timeout: 3600 on AC and
  // 900 on DC.
  policy.user.IdleAc.Action = PowerActionSleep;
  policy.user.IdleTimeoutAc = 3600;
  policy.user.IdleDc.Action = PowerActionSleep;
  policy.user.IdleTimeoutDc = 900;
  policy.user.ThrottlePolicyAc = PO_THROTTLE_NONE;
  policy.user.ThrottlePolicyDc = PO_THROTTLE_ADAPTIVE;
  return policy;
}

TEST_F(ZtpiSchemes, ASchemeReadByIndexFillsOnlyTheConvertedFields) {
  CZoltExtDllZtpiForVista ztpi;
  auto policy = Filled<POWER_POLICY>();
  ASSERT_TRUE(ztpi.ReadPwrScheme(11, &policy));
  // The expected numbers come straight from the library's stored values, so the test doesn't
  // depend on the defaults of the scheme behind index 11.
  EXPECT_EQ(policy.user.VideoTimeoutAc, Value(Line::Ac, Saver(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT));
  EXPECT_EQ(policy.user.VideoTimeoutDc, Value(Line::Dc, Saver(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT));
  EXPECT_EQ(policy.user.SpindownTimeoutAc, Value(Line::Ac, Saver(), GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT));
  EXPECT_EQ(policy.user.SpindownTimeoutDc, Value(Line::Dc, Saver(), GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT));
  // The read skips fields that have no counterpart in the scheme and doesn't zero them. A caller
  // that needs them defined must initialise the record first.
  EXPECT_EQ(policy.user.Revision, 0x5A5A5A5Au);
  EXPECT_EQ(policy.mach.Revision, 0x5A5A5A5Au);

  auto unmapped = Filled<POWER_POLICY>();
  // No scheme has index 42. The read has to fail before it touches the record, which the
  // comparison over its full size confirms.
  EXPECT_FALSE(ztpi.ReadPwrScheme(42, &unmapped));
  const auto expected = Filled<POWER_POLICY>();
  EXPECT_EQ(std::memcmp(&unmapped, &expected, sizeof(expected)), 0);
}

TEST_F(ZtpiSchemes, ASchemeWrittenByIndexReadsBackAndIsNamed) {
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY written = SamplePolicy();
  // The index goes in by pointer because the call may hand back a different one. Index 11 is
  // mapped, so it comes back unchanged and the scheme is written in place.
  UINT index = 11;
  ASSERT_TRUE(ztpi.WritePwrScheme(&index, u"Quiet", u"Quiet and slow", &written));
  EXPECT_EQ(index, 11u);
  // Checking the stored values before reading back catches a write and a read that are wrong in
  // the same way and would cancel each other out.
  EXPECT_EQ(Value(Line::Ac, Saver(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 900u);
  EXPECT_EQ(Value(Line::Dc, Saver(), GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT), 600u);
  EXPECT_EQ(Value(Line::Dc, Saver(), GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT), 900u);

  POWER_POLICY read = {};
  ASSERT_TRUE(ztpi.ReadPwrScheme(11, &read));
  EXPECT_EQ(read.user.VideoTimeoutAc, 900u);
  EXPECT_EQ(read.user.VideoTimeoutDc, 240u);
  EXPECT_EQ(read.user.SpindownTimeoutAc, 1800u);
  EXPECT_EQ(read.user.IdleTimeoutDc, 900u);
  EXPECT_EQ(read.user.ThrottlePolicyDc, PO_THROTTLE_ADAPTIVE);

  WCHAR name[64];
  ASSERT_TRUE(ztpi.GetSchemeName(11, name, 64));
  EXPECT_EQ(std::u16string(name), u"Quiet");
  const auto description = emu::registry::GetValue(OSSchemeKey(Saver()), u"Description");
  ASSERT_TRUE(description);
  // "Quiet and slow" has 14 characters. With the terminator, at two bytes per character, the
  // stored value takes 30 bytes.
  EXPECT_EQ(description->data.size(), 2 * (14 + 1));
}

TEST_F(ZtpiSchemes, WritingAnUnmappedIndexCreatesNamesAndReturnsTheScheme) {
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY written = SamplePolicy();
  UINT index = 42;
  ASSERT_TRUE(ztpi.WritePwrScheme(&index, u"Mine", u"My own scheme", &written));
  // Indexes 10, 11 and 12 belong to the three existing schemes, so the new one gets 13 and not the
  // 42 that was asked for. The caller has to go on with the returned index.
  EXPECT_EQ(index, 13u);
  const CGuid created = CPowerSchemeTable::GetInstance().IndexToGuid(13);
  // IndexToGuid answers an unmapped index with the missing-scheme GUID. Stopping here keeps the
  // value checks below from running against a scheme that doesn't exist.
  ASSERT_NE(created, MissingSchemeGuid());
  EXPECT_EQ(Value(Line::Ac, created, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 900u);
  WCHAR name[64];
  ASSERT_TRUE(ztpi.GetSchemeName(13, name, 64));
  EXPECT_EQ(std::u16string(name), u"Mine");
}

TEST_F(ZtpiSchemes, AWriteWhoseProcessorPartFailsKeepsTheOtherValuesAndFails) {
  // Without processor states the throttle part of the policy can't be stored, while the video,
  // disk and sleep parts still can.
  RemoveProcessorStates();
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY written = SamplePolicy();
  UINT index = 11;
  EXPECT_FALSE(ztpi.WritePwrScheme(&index, u"Quiet", u"Quiet and slow", &written));
  // The write isn't a transaction: the video, disk and sleep values stay in the scheme although
  // the call as a whole reports failure.
  EXPECT_EQ(Value(Line::Ac, Saver(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 900u);
  EXPECT_EQ(Value(Line::Ac, Saver(), GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT), 1800u);
  EXPECT_EQ(Value(Line::Ac, Saver(), GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT), 3600u);
  // The method underneath returns the error code itself, which WritePwrScheme reduces to FALSE.
  EXPECT_EQ(ztpi.WritePowerPolicyToScheme(Saver(), written), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ZtpiSchemes, ActivatingAnUnmappedIndexWritesThePolicyIntoTheActiveScheme) {
  CZoltExtDllZtpiForVista ztpi;
  POWER_POLICY written = SamplePolicy();
  // An unmapped index falls back to the active scheme, here Balanced. Unlike WritePwrScheme, this
  // call creates no new scheme for index 42.
  ASSERT_TRUE(ztpi.SetActivePwrScheme(42, nullptr, &written));
  EXPECT_EQ(Value(Line::Dc, Balanced(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 240u);
  const auto activations = CallsOf("PowerSetActiveScheme");
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].scheme, Balanced().Value());
}

// Holds its own copies of the texts, so the checks after the enumeration don't depend on the
// pointers passed to the callback.
struct Visit {
  UINT index;
  std::u16string name;
  std::u16string description;
  DWORD videoTimeoutAc;
};
struct Visitor {
  std::vector<Visit> visits;
  // Far above the number of schemes in these tests, so by default the callback doesn't end the
  // enumeration.
  size_t stopAfter = 100;
};

BOOLEAN Record(UINT index, DWORD nameSize, LPWSTR name, DWORD descriptionSize, LPWSTR description,
               PPOWER_POLICY policy, LPARAM context) {
  auto* visitor = reinterpret_cast<Visitor*>(context);
  // Both sizes are the fixed 1024, not the length of the text. EXPECT is needed here because the
  // ASSERT macros return without a value and can't be used in a function that returns BOOLEAN.
  EXPECT_EQ(nameSize, 1024u);
  EXPECT_EQ(descriptionSize, 1024u);
  visitor->visits.push_back({index, name, description, policy->user.VideoTimeoutAc});
  // The current visit is already counted. With stopAfter at 1, the first call compares 1 < 1 and
  // answers FALSE.
  return visitor->visits.size() < visitor->stopAfter ? TRUE : FALSE;
}

TEST_F(ZtpiSchemes, EnumerationCallsBackForMirroredSchemesInTheSystemsOrder) {
  emu::registry::DeleteKeyTree(MirrorKey(Saver()));
  // The system's own order, which the mirror's need not follow.
  std::vector<CGuid> order;
  UCHAR buffer[1024];
  for (ULONG i = 0;; ++i) {
    // PowerEnumerate overwrites the size with the number of bytes it used, so the full buffer size
    // has to be set again on each pass.
    DWORD size = sizeof(buffer);
    if (PowerEnumerate(nullptr, nullptr, nullptr, ACCESS_SCHEME, i, buffer, &size) != ERROR_SUCCESS) break;
    GUID guid;
    std::memcpy(&guid, buffer, sizeof(guid));
    // Saver has lost its mirror and must be skipped by the enumeration, which leaves two of the
    // three schemes.
    if (CGuid(guid) != Saver()) order.push_back(CGuid(guid));
  }
  ASSERT_EQ(order.size(), 2u);

  CZoltExtDllZtpiForVista ztpi;
  Visitor visitor;
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&Record, reinterpret_cast<LPARAM>(&visitor)));
  ASSERT_EQ(visitor.visits.size(), 2u);
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(visitor.visits[i].index, CPowerSchemeTable::GetInstance().GuidToIndex(order[i]));
    EXPECT_EQ(visitor.visits[i].videoTimeoutAc,
              Value(Line::Ac, order[i], GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT));
  }
  EXPECT_FALSE(visitor.visits[0].name.empty());
  EXPECT_FALSE(visitor.visits[0].description.empty());

  Visitor stopping;
  stopping.stopAfter = 1;
  // Being stopped by the callback counts as success, not as a failed enumeration.
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&Record, reinterpret_cast<LPARAM>(&stopping)));
  EXPECT_EQ(stopping.visits.size(), 1u);
}

TEST_F(ZtpiSchemes, TheGlobalPolicyOnBatteryCarriesTheBatteryActionsInBothFields) {
  SYSTEM_POWER_STATUS status = {};
  status.ACLineStatus = 0;
  emu::sysinfo::SetPowerStatus(status);
  // The two lines get different actions, 3 on AC and 1 on DC, so the result tells which line was
  // read.
  emu::powrprof::SetSchemeValue(Line::Ac, Balanced().Value(), GUID_SYSTEM_BUTTON_SUBGROUP, GUID_POWERBUTTON_ACTION, 3);
  emu::powrprof::SetSchemeValue(Line::Dc, Balanced().Value(), GUID_SYSTEM_BUTTON_SUBGROUP, GUID_POWERBUTTON_ACTION, 1);
  CZoltExtDllZtpiForVista ztpi;
  auto global = Filled<GLOBAL_POWER_POLICY>();
  auto policy = Filled<POWER_POLICY>();
  ASSERT_TRUE(ztpi.GetCurrentPowerPolicies(&global, &policy));
  EXPECT_EQ(global.user.PowerButtonAc.Action, 1) << "the battery's action";
  EXPECT_EQ(global.user.PowerButtonDc.Action, 1);
  EXPECT_EQ(global.mach.Revision, 0x5A5A5A5Au) << "only the member user is filled";
  // The scheme's own policy keeps the lines apart even on battery: its AC field still holds the AC
  // value.
  EXPECT_EQ(policy.user.VideoTimeoutAc, Value(Line::Ac, Balanced(), GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT));
}

TEST_F(ZtpiSchemes, PasswordOnWakeGoesOutWithTheGlobalPolicyAndComesBackAsItsFlag) {
  CZoltExtDllZtpiForVista ztpi;
  for (const DWORD flags : {DWORD{EnablePasswordLogon}, DWORD{0}}) {
    GLOBAL_POWER_POLICY written = {};
    // Reading first fills the action fields with the current settings, so the write below changes
    // nothing but the flags.
    ASSERT_TRUE(ztpi.ReadGlobalPwrPolicy(&written));
    written.user.GlobalFlags = flags;
    ASSERT_TRUE(ztpi.WriteGlobalPwrPolicy(&written)) << flags;
    GLOBAL_POWER_POLICY read = {};
    // The password bit starts out opposite to the expected result. For flags 0 the read has to
    // clear it, and for EnablePasswordLogon it has to set it, so a read that left the flags alone
    // would fail in both passes.
    read.user.GlobalFlags = EnableSysTrayBatteryMeter | (flags ^ EnablePasswordLogon);
    ASSERT_TRUE(ztpi.ReadGlobalPwrPolicy(&read)) << flags;
    EXPECT_EQ(read.user.GlobalFlags, EnableSysTrayBatteryMeter | flags) << "the other bits stay as they were";
  }
}

TEST_F(ZtpiSchemes, AnUnreadablePasswordSettingFailsTheGlobalReadButFillsTheActions) {
  emu::registry::DeleteKeyTree(emu::powrprof::SettingKey(NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE));
  CZoltExtDllZtpiForVista ztpi;
  auto global = Filled<GLOBAL_POWER_POLICY>();
  EXPECT_FALSE(ztpi.ReadGlobalPwrPolicy(&global));
  EXPECT_EQ(global.user.GlobalFlags, 0x5A5A5A5Au);
  // The button and lid actions are filled even though the call fails, so a FALSE result doesn't
  // mean the record is unchanged.
  EXPECT_NE(static_cast<DWORD>(global.user.PowerButtonAc.Action), 0x5A5A5A5Au);
  EXPECT_NE(static_cast<DWORD>(global.user.LidCloseDc.Action), 0x5A5A5A5Au);
  EXPECT_EQ(ztpi.ReadGlobalPolicyFromScheme(global, Balanced()), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
