// The scheme interface on a machine without the power library, or with one
// that lacks an export: every slot fails and fills nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "emu/machine.h"
#include "ztpi_fixture.h"

namespace {

using namespace ztpi_test;

BOOLEAN NeverCalled(UINT, DWORD, LPWSTR, DWORD, LPWSTR, PPOWER_POLICY, LPARAM context) {
  ++*reinterpret_cast<int*>(context);
  return TRUE;
}

template <class Record>
Record Filled() {
  Record record;
  std::memset(&record, 0x5A, sizeof(record));
  return record;
}
template <class Record>
bool Untouched(const Record& record) {
  const Record expected = Filled<Record>();
  return std::memcmp(&record, &expected, sizeof(record)) == 0;
}

TEST_F(ZtpiSchemes, WithoutTheLibraryEverySlotFailsAndTouchesNothing) {
  emu::powrprof::RemoveLibrary();
  CZoltExtDllZtpiForVista ztpi;
  ASSERT_FALSE(ztpi.IsLoaded());
  CZoltExtDllZtpi& slots = ztpi;
  emu::registry::ClearCallLog();

  auto global = Filled<GLOBAL_POWER_POLICY>();
  auto policy = Filled<POWER_POLICY>();
  auto processor = Filled<MACHINE_PROCESSOR_POWER_POLICY>();
  UINT index = 77;
  UINT newIndex = 42;
  std::u16string name(64, u'x');
  int visited = 0;

  EXPECT_EQ(slots.OpenSchemeKey(10, KEY_READ), nullptr);
  EXPECT_FALSE(slots.ReadGlobalPwrPolicy(&global));
  EXPECT_FALSE(slots.WriteGlobalPwrPolicy(&global));
  EXPECT_FALSE(slots.GetActivePwrScheme(&index));
  EXPECT_FALSE(slots.SetActivePwrScheme(11, &global, &policy));
  EXPECT_FALSE(slots.SetActivePwrScheme(11, nullptr, nullptr));
  EXPECT_FALSE(slots.ReadPwrScheme(10, &policy));
  EXPECT_FALSE(slots.GetCurrentPowerPolicies(&global, &policy));
  EXPECT_FALSE(slots.WritePwrScheme(&newIndex, u"Mine", u"My own scheme", &policy));
  EXPECT_FALSE(slots.EnumPwrSchemes(&NeverCalled, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_FALSE(slots.DeletePwrScheme(11));
  EXPECT_FALSE(slots.ReadProcessorPwrScheme(1, &processor));
  EXPECT_FALSE(slots.ReadProcessorPwrScheme(10, &processor));
  EXPECT_FALSE(slots.WriteProcessorPwrScheme(10, &processor));
  EXPECT_FALSE(slots.GetSchemeName(10, name.data(), 64));
  EXPECT_FALSE(slots.SetSchemeName(10, u"Renamed"));
  EXPECT_EQ(ztpi.CreateScheme(), MissingSchemeGuid());

  EXPECT_TRUE(Untouched(global));
  EXPECT_TRUE(Untouched(policy));
  EXPECT_TRUE(Untouched(processor));
  EXPECT_EQ(index, 77u);
  EXPECT_EQ(newIndex, 42u);
  EXPECT_EQ(name, std::u16string(64, u'x'));
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(emu::powrprof::CallLog().empty());
  for (const auto& call : emu::registry::CallLog()) {
    EXPECT_NE(call.function, "RegCreateKeyExW");
    EXPECT_NE(call.function, "RegSetValueExW");
  }
  EXPECT_EQ(ActiveScheme(), Balanced().Value());
}

TEST_F(ZtpiSchemes, WithoutTheLibraryTheValueIndexCallsFailAndFillNothing) {
  emu::powrprof::RemoveLibrary();
  CZoltExtDllZtpiForVista ztpi;
  const CGuid subgroup(GUID_SLEEP_SUBGROUP);
  const CGuid setting(GUID_STANDBY_TIMEOUT);
  DWORD value = 77;
  EXPECT_NE(ztpi.ReadACValueIndex(Balanced(), subgroup, setting, &value), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(ztpi.ReadDCValueIndex(Balanced(), subgroup, setting, &value), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(ztpi.WriteACValueIndex(Balanced(), subgroup, setting, 1), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(ztpi.WriteDCValueIndex(Balanced(), subgroup, setting, 1), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value, 77u);
}

TEST_F(ZtpiSchemes, AMissingExportFailsItsSlotWithoutOutput) {
  struct Case {
    const char* missing;
    std::function<bool(CZoltExtDllZtpiForVista&)> failsCleanly;
  };
  const Case cases[] = {
      {"PowerGetActiveScheme",
       [](CZoltExtDllZtpiForVista& ztpi) {
         UINT index = 77;
         auto global = Filled<GLOBAL_POWER_POLICY>();
         auto policy = Filled<POWER_POLICY>();
         return !ztpi.GetActivePwrScheme(&index) && index == 77 && !ztpi.ReadGlobalPwrPolicy(&global) &&
                !ztpi.GetCurrentPowerPolicies(&global, &policy) && Untouched(global) && Untouched(policy) &&
                !ztpi.SetActivePwrScheme(42, nullptr, nullptr);
       }},
      {"PowerSetActiveScheme",
       [](CZoltExtDllZtpiForVista& ztpi) { return !ztpi.SetActivePwrScheme(11, nullptr, nullptr); }},
      {"PowerReadFriendlyName",
       [](CZoltExtDllZtpiForVista& ztpi) {
         std::u16string name(64, u'x');
         return !ztpi.GetSchemeName(10, name.data(), 64) && name == std::u16string(64, u'x');
       }},
      {"PowerWriteFriendlyName",
       [](CZoltExtDllZtpiForVista& ztpi) { return !ztpi.SetSchemeName(10, u"Renamed"); }},
      {"PowerDeleteScheme", [](CZoltExtDllZtpiForVista& ztpi) { return !ztpi.DeletePwrScheme(11); }},
      {"PowerDuplicateScheme",
       [](CZoltExtDllZtpiForVista& ztpi) {
         UINT index = 42;
         auto policy = Filled<POWER_POLICY>();
         return ztpi.CreateScheme() == MissingSchemeGuid() &&
                !ztpi.WritePwrScheme(&index, u"Mine", u"My own scheme", &policy) && index == 42;
       }},
      {"PowerReadACValueIndex",
       [](CZoltExtDllZtpiForVista& ztpi) {
         DWORD value = 77;
         return ztpi.ReadACValueIndex(Balanced(), CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_STANDBY_TIMEOUT),
                                      &value) == ERROR_PROC_NOT_FOUND &&
                value == 77;
       }},
  };
  for (const Case& c : cases) {
    emu::ResetMachine();
    SetUp();
    emu::powrprof::RemoveExport(c.missing);
    CZoltExtDllZtpiForVista ztpi;
    EXPECT_TRUE(c.failsCleanly(ztpi)) << c.missing;
    EXPECT_EQ(ActiveScheme(), Balanced().Value()) << c.missing;
    EXPECT_TRUE(emu::registry::KeyExists(OSSchemeKey(Saver()))) << c.missing;
  }
}

TEST_F(ZtpiSchemes, WithoutTheEnumerationExportTheListIsEmpty) {
  emu::powrprof::RemoveExport("PowerEnumerate");
  CZoltExtDllZtpiForVista ztpi;
  int visited = 0;
  EXPECT_TRUE(ztpi.EnumPwrSchemes(&NeverCalled, reinterpret_cast<LPARAM>(&visited)));
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(emu::powrprof::CallLog().empty());
}

}  // namespace
