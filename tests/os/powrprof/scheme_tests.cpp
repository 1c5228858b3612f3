/*
 * Checks the scheme side of the emulated power library: enumerating, activating, duplicating and
 * deleting schemes, missing exports, and the power capabilities record. Calls go through function
 * pointers looked up by name, while the emu functions and the registry give a second view of the
 * same state. List and Active turn the buffer and ownership rules of the raw calls into plain
 * values. Within a test the steps build on each other, so their order matters.
 */
#include <string>
#include <vector>

#include "emu/loader.h"
#include "emu/registry.h"
#include "powrprof_fixture.h"

namespace {

using emu::powrprof::Line;

class Schemes : public PowrprofTest {
 protected:
  // These initializers run when the fixture is constructed, before SetUp installs the schemes and
  // the catalog, so looking up an export must not depend on either.
  PFN_PowerEnumerate enumerate = Export<PFN_PowerEnumerate>("PowerEnumerate");
  PFN_PowerGetActiveScheme getActive = Export<PFN_PowerGetActiveScheme>("PowerGetActiveScheme");
  PFN_PowerSetActiveScheme setActive = Export<PFN_PowerSetActiveScheme>("PowerSetActiveScheme");
  PFN_PowerDuplicateScheme duplicate = Export<PFN_PowerDuplicateScheme>("PowerDuplicateScheme");
  PFN_PowerDeleteScheme remove = Export<PFN_PowerDeleteScheme>("PowerDeleteScheme");

  // Collects items by counting the index up until the call fails. With the three default schemes,
  // indexes 0 to 2 give GUIDs and index 3 ends the loop; an end for another reason fails the test
  // but still returns what was gathered.
  std::vector<GUID> List(POWER_DATA_ACCESSOR what, const GUID* scheme = nullptr, const GUID* subgroup = nullptr) {
    std::vector<GUID> guids;
    for (ULONG i = 0;; ++i) {
      GUID guid;
      // Set anew in each round because the call also writes its answer there.
      DWORD size = sizeof guid;
      const DWORD code = enumerate(nullptr, scheme, subgroup, what, i, reinterpret_cast<UCHAR*>(&guid), &size);
      if (code != ERROR_SUCCESS) {
        EXPECT_EQ(code, static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        break;
      }
      guids.push_back(guid);
    }
    return guids;
  }

  std::optional<GUID> Active() {
    GUID* active = nullptr;
    if (getActive(nullptr, &active) != ERROR_SUCCESS) return std::nullopt;
    // The GUID is allocated by the call and owned by the caller, so it is copied out before
    // LocalFree, which answers null on success.
    const GUID copy = *active;
    EXPECT_EQ(LocalFree(active), nullptr);
    return copy;
  }

  static bool Contains(const std::vector<GUID>& guids, const GUID& guid) {
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
  }
};

TEST_F(Schemes, EnumerationListsSchemesSubgroupsAndSettings) {
  const auto schemes = List(ACCESS_SCHEME);
  EXPECT_EQ(schemes.size(), 3u);
  for (const GUID& s : {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS})
    EXPECT_TRUE(Contains(schemes, s));

  const auto subgroups = List(ACCESS_SUBGROUP, &GUID_TYPICAL_POWER_SAVINGS);
  EXPECT_EQ(subgroups.size(), 10u);
  for (const GUID& g : {NO_SUBGROUP_GUID, GUID_VIDEO_SUBGROUP, GUID_NVIDIA_GPU_SUBGROUP, GUID_BATTERY_SUBGROUP})
    EXPECT_TRUE(Contains(subgroups, g));

  const auto buttons = List(ACCESS_INDIVIDUAL_SETTING, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP);
  EXPECT_EQ(buttons.size(), 4u);
  EXPECT_TRUE(Contains(buttons, GUID_LIDCLOSE_ACTION));
  // A null subgroup lists the settings outside any subgroup.
  EXPECT_EQ(List(ACCESS_INDIVIDUAL_SETTING), std::vector<GUID>{GUID_LOCK_CONSOLE_ON_WAKE});
}

TEST_F(Schemes, EnumerationFollowsTheBufferRules) {
  // A size query answers ERROR_MORE_DATA with the size, for every kind of item.
  for (POWER_DATA_ACCESSOR what : {ACCESS_SCHEME, ACCESS_SUBGROUP, ACCESS_INDIVIDUAL_SETTING}) {
    SCOPED_TRACE(what);
    DWORD size = 0;
    EXPECT_EQ(enumerate(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, what, 0, nullptr, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof(GUID));
  }
  DWORD size = 0;

  UCHAR small[8] = {};
  size = sizeof small;
  EXPECT_EQ(enumerate(nullptr, nullptr, nullptr, ACCESS_SCHEME, 0, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof(GUID));

  size = 0;
  // Index 3 is one past the last scheme. The end of the list wins over the size query, otherwise a
  // caller that asks for sizes first would never see it.
  EXPECT_EQ(enumerate(nullptr, nullptr, nullptr, ACCESS_SCHEME, 3, nullptr, &size), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(enumerate(nullptr, nullptr, nullptr, ACCESS_SCHEME, 0, small, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(enumerate(nullptr, nullptr, nullptr, ACCESS_FRIENDLY_NAME, 0, nullptr, &size), ERROR_INVALID_PARAMETER);
  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // An unknown parent gets a different answer from the end of a list, so a caller can tell a wrong
  // GUID from a group with no more items.
  EXPECT_EQ(enumerate(nullptr, nullptr, &unknown, ACCESS_INDIVIDUAL_SETTING, 0, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(enumerate(nullptr, &unknown, nullptr, ACCESS_SUBGROUP, 0, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(Schemes, TheActiveSchemeRoundTrips) {
  EXPECT_EQ(Active(), GUID_TYPICAL_POWER_SAVINGS);
  EXPECT_EQ(setActive(nullptr, &GUID_MIN_POWER_SAVINGS), ERROR_SUCCESS);
  EXPECT_EQ(Active(), GUID_MIN_POWER_SAVINGS);
  auto stored = emu::registry::GetValue(emu::power::kPowerSchemesKey, u"ActivePowerScheme");
  ASSERT_TRUE(stored);

  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(setActive(nullptr, &unknown), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(setActive(nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(setActive(nullptr, &ALL_POWERSCHEMES_GUID), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Active(), GUID_MIN_POWER_SAVINGS);
  EXPECT_EQ(getActive(nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Schemes, ADuplicateIsAFullCopyUnderItsOwnGuid) {
  // Only the AC timeout becomes an own value of the source; its DC timeout and the sleep timeout
  // remain defaults, so both kinds are there to be copied.
  EXPECT_EQ(emu::powrprof::SetSchemeValue(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP,
                                          GUID_VIDEO_POWERDOWN_TIMEOUT, 1234),
            true);
  GUID wanted{0xABCDEF01, 0x2345, 0x6789, {1, 2, 3, 4, 5, 6, 7, 8}};
  GUID* destination = &wanted;
  ASSERT_EQ(duplicate(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &destination), ERROR_SUCCESS);
  EXPECT_EQ(destination, &wanted) << "a given GUID is used, not replaced";

  EXPECT_EQ(List(ACCESS_SCHEME).size(), 4u);
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, wanted, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 1234u);
  // Values the source only had as its defaults are the copy's too.
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Dc, wanted, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 300u);
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, wanted, GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT), 1800u);
  // Changing the copy leaves the source alone.
  emu::powrprof::SetSchemeValue(Line::Ac, wanted, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, 60);
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP,
                                       GUID_VIDEO_POWERDOWN_TIMEOUT),
            1234u);

  auto read = Export<PFN_PowerReadFriendlyName>("PowerReadFriendlyName");
  UCHAR buffer[1024];
  DWORD size = sizeof buffer;
  ASSERT_EQ(read(nullptr, &wanted, nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(TextOf(buffer, size), u"Balanced");

  // The pointer still leads to wanted, which by now names a scheme, and an existing scheme is not
  // overwritten.
  EXPECT_EQ(duplicate(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &destination), ERROR_ALREADY_EXISTS);
}

TEST_F(Schemes, ADuplicateWithoutAGivenGuidGetsANewAllocatedOne) {
  GUID* created = nullptr;
  // A null pointer behind the last argument asks the call to allocate the GUID, where the test
  // above supplied one. The caller then frees it.
  ASSERT_EQ(duplicate(nullptr, &GUID_MAX_POWER_SAVINGS, &created), ERROR_SUCCESS);
  ASSERT_NE(created, nullptr);
  const GUID copy = *created;
  EXPECT_EQ(LocalFree(created), nullptr);
  EXPECT_TRUE(Contains(List(ACCESS_SCHEME), copy));
  // 120 is the DC default of the power saver. A scheme outside the defaults with no values of its
  // own would read the 300 of Balanced, so this shows that the source's defaults were carried into
  // the copy.
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Dc, copy, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 120u);

  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  created = nullptr;
  EXPECT_EQ(duplicate(nullptr, &unknown, &created), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(duplicate(nullptr, nullptr, &created), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(duplicate(nullptr, &GUID_MAX_POWER_SAVINGS, nullptr), ERROR_INVALID_PARAMETER);
  // It was set back to null above so that a refused call that allocates or writes would show here.
  EXPECT_EQ(created, nullptr);
}

TEST_F(Schemes, TheActiveSchemeCannotBeDeletedOthersCan) {
  GUID* created = nullptr;
  ASSERT_EQ(duplicate(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &created), ERROR_SUCCESS);
  const GUID copy = *created;
  LocalFree(created);
  ASSERT_EQ(setActive(nullptr, &copy), ERROR_SUCCESS);

  // The copy is active at this point, which is why the call is refused: the same delete succeeds
  // once another scheme is active.
  EXPECT_EQ(remove(nullptr, &copy), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Contains(List(ACCESS_SCHEME), copy));

  ASSERT_EQ(setActive(nullptr, &GUID_TYPICAL_POWER_SAVINGS), ERROR_SUCCESS);
  EXPECT_EQ(remove(nullptr, &copy), ERROR_SUCCESS);
  EXPECT_FALSE(Contains(List(ACCESS_SCHEME), copy));
  // Deleting takes the setting keys below the scheme too, so a scheme later made under that GUID
  // does not inherit old values.
  EXPECT_FALSE(emu::registry::KeyExists(emu::powrprof::SchemeSettingKey(copy, GUID_VIDEO_SUBGROUP,
                                                                         GUID_VIDEO_POWERDOWN_TIMEOUT)));
  EXPECT_EQ(remove(nullptr, &copy), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(remove(nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(remove(nullptr, &ALL_POWERSCHEMES_GUID), ERROR_INVALID_PARAMETER);
}

TEST_F(Schemes, MissingLibraryOrExportIsWhatTheLoaderSees) {
  emu::powrprof::RemoveExport("PowerEnumerate");
  EXPECT_EQ(Export<PFN_PowerEnumerate>("PowerEnumerate"), nullptr);
  // Export frees the module before returning, so the error read here has to outlast that
  // FreeLibrary.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(Export<PFN_PowerReadACValueIndex>("PowerReadACValueIndex"), nullptr);

  emu::powrprof::RemoveLibrary();
  // Called directly, because Export answers null both for a missing library and for a missing
  // export.
  EXPECT_EQ(LoadLibraryExW(u"POWRPROF.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);

  // A fresh machine has the library with every export again.
  emu::ResetMachine();
  EXPECT_NE(Export<PFN_PowerEnumerate>("PowerEnumerate"), nullptr);
}

TEST_F(Schemes, PowerCapabilitiesComeFromTheSettableRecord) {
  auto call = Export<PFN_CallNtPowerInformation>("CallNtPowerInformation");
  SYSTEM_POWER_CAPABILITIES caps;
  // The fill makes bytes that the call leaves alone visible: spare3 must come back as 0, so
  // reserved bytes are written too.
  std::memset(&caps, 0xCC, sizeof caps);
  ASSERT_EQ(call(SystemPowerCapabilities, nullptr, 0, &caps, sizeof caps), STATUS_SUCCESS);
  EXPECT_TRUE(caps.LidPresent);
  EXPECT_TRUE(caps.SystemS3);
  EXPECT_TRUE(caps.SystemBatteriesPresent);
  EXPECT_EQ(caps.spare3[0], 0);

  SYSTEM_POWER_CAPABILITIES changed = emu::powrprof::PowerCapabilities();
  changed.LidPresent = FALSE;
  changed.HiberFilePresent = FALSE;
  emu::powrprof::SetPowerCapabilities(changed);
  ASSERT_EQ(call(SystemPowerCapabilities, nullptr, 0, &caps, sizeof caps), STATUS_SUCCESS);
  EXPECT_FALSE(caps.LidPresent);
  EXPECT_FALSE(caps.HiberFilePresent);

  std::memset(&caps, 0xCC, sizeof caps);
  // One byte short is already refused, and the fresh fill still in the record shows that the call
  // did not start copying what would fit.
  EXPECT_EQ(call(SystemPowerCapabilities, nullptr, 0, &caps, sizeof caps - 1), STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(caps.PowerButtonPresent, 0xCC);
  EXPECT_EQ(call(SystemPowerCapabilities, nullptr, 0, nullptr, 0), STATUS_BUFFER_TOO_SMALL);
}

}  // namespace
