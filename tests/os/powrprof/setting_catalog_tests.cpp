/*
 * Checks what the setting catalog tells about names, choices, ranges, units and attributes of
 * power settings, as read through the library's exports. A setting here is either an index
 * setting, with a list of named choices, or a value setting, with a range and units. PossibleNames
 * returns an empty list for the second kind and also for a setting that is absent. Some tests read
 * the catalog as SetUp installed it, others change it through emu::powrprof, the registry or an
 * export and read it again.
 */
#include <optional>
#include <string>
#include <vector>

#include "emu/registry.h"
#include "powrprof_fixture.h"

namespace {

using Catalog = PowrprofTest;

// The names of a setting's possible values, read as an index setting builds
// its list: from 0 up to the first index without a name.
std::vector<std::u16string> PossibleNames(const GUID& subgroup, const GUID& setting) {
  auto read = PowrprofTest::Export<PFN_PowerReadPossibleFriendlyName>("PowerReadPossibleFriendlyName");
  std::vector<std::u16string> names;
  // The loop has no count to go by: for the lid action indexes 0 to 3 answer and index 4 fails,
  // which gives four names. Another failure ends it the same way, so an unknown setting yields an
  // empty list.
  for (ULONG i = 0;; ++i) {
    UCHAR buffer[1024];
    DWORD size = sizeof buffer;
    if (read(nullptr, &subgroup, &setting, i, buffer, &size) != ERROR_SUCCESS) break;
    names.push_back(PowrprofTest::TextOf(buffer, size));
  }
  return names;
}

TEST_F(Catalog, IndexSettingsOfferTheirChoicesInOrder) {
  struct Case {
    GUID subgroup, setting;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, {u"Do nothing", u"Sleep", u"Hibernate", u"Shut down"}},
      {GUID_SYSTEM_BUTTON_SUBGROUP, GUID_USERINTERFACEBUTTON_ACTION, {u"Sleep", u"Hibernate", u"Shut down"}},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_SYSTEM_COOLING_POLICY, {u"Passive", u"Active"}},
      {NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE, {u"No", u"Yes"}},
      {GUID_SLEEP_SUBGROUP, GUID_ALLOW_RTC_WAKE, {u"Disable", u"Enable"}},
      {GUID_DESKTOP_BACKGROUND_SUBGROUP, GUID_DESKTOP_SLIDESHOW, {u"Available", u"Paused"}},
      {GUID_INTEL_GRAPHICS_SUBGROUP,
       GUID_INTEL_GRAPHICS_POWER_PLAN,
       {u"Maximum Battery Life", u"Balanced", u"Maximum Performance"}},
      {GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, {u"Power saving", u"Performance"}},
  };
  auto value = Export<PFN_PowerReadPossibleValue>("PowerReadPossibleValue");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names.front().begin(), c.names.front().end()));
    EXPECT_EQ(PossibleNames(c.subgroup, c.setting), c.names);
    // For these settings the value behind a choice equals its index. The same name can have
    // another value elsewhere: Sleep is 1 for the lid but 0 for the user interface button.
    for (ULONG i = 0; i < c.names.size(); ++i) {
      ULONG type = 0;
      UCHAR buffer[1024];
      DWORD size = sizeof buffer;
      ASSERT_EQ(value(nullptr, &c.subgroup, &c.setting, &type, i, buffer, &size), ERROR_SUCCESS);
      DWORD v;
      // Copied out because the byte buffer has no promised DWORD alignment.
      std::memcpy(&v, buffer, 4);
      EXPECT_EQ(type, static_cast<ULONG>(REG_DWORD));
      EXPECT_EQ(size, 4u);
      EXPECT_EQ(v, i);
    }
  }
  EXPECT_EQ(PossibleNames(GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_DISCRETE_GPU_TIMEOUT).size(), 10u);
}

TEST_F(Catalog, ValueSettingsHaveARangeAndUnitsButNoChoices) {
  struct Case {
    GUID subgroup, setting;
    DWORD min, max, increment;
    std::u16string units;
  };
  const Case cases[] = {
      {GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, 0, 0xFFFFFFFF, 1, u"Seconds"},
      {GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT, 0, 0xFFFFFFFF, 1, u"Seconds"},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM, 0, 100, 1, u"%"},
      {GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 0, 100, 1, u"%"},
      {GUID_BATTERY_SUBGROUP, GUID_BATTERY_DISCHARGE_LEVEL_1, 0, 100, 1, u"%"},
  };
  auto max = Export<PFN_PowerReadValueMax>("PowerReadValueMax");
  auto min = Export<PFN_PowerReadValueMin>("PowerReadValueMin");
  auto inc = Export<PFN_PowerReadValueIncrement>("PowerReadValueIncrement");
  auto units = Export<PFN_PowerReadValueUnitsSpecifier>("PowerReadValueUnitsSpecifier");
  for (const auto& c : cases) {
    // 7 is no expected minimum, and within a row each number differs from the one read just before
    // it, so a call that succeeds without writing v is caught.
    DWORD v = 7;
    EXPECT_EQ(min(nullptr, &c.subgroup, &c.setting, &v), ERROR_SUCCESS);
    EXPECT_EQ(v, c.min);
    EXPECT_EQ(max(nullptr, &c.subgroup, &c.setting, &v), ERROR_SUCCESS);
    EXPECT_EQ(v, c.max);
    EXPECT_EQ(inc(nullptr, &c.subgroup, &c.setting, &v), ERROR_SUCCESS);
    EXPECT_EQ(v, c.increment);
    UCHAR buffer[1024];
    DWORD size = sizeof buffer;
    EXPECT_EQ(units(nullptr, &c.subgroup, &c.setting, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(TextOf(buffer, size), c.units);
    EXPECT_TRUE(PossibleNames(c.subgroup, c.setting).empty());
  }
  // An index setting has no range.
  DWORD v = 7;
  // The probe value 7 must survive, since a failed read leaves its output alone.
  EXPECT_EQ(max(nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(v, 7u);
}

TEST_F(Catalog, NamesFollowTheBufferRules) {
  auto read = Export<PFN_PowerReadFriendlyName>("PowerReadFriendlyName");
  const std::u16string name = u"Lid close action";
  // Sizes are in bytes and include the null: 16 characters and the null make 17 * 2 = 34.
  const DWORD needed = static_cast<DWORD>((name.size() + 1) * 2);

  DWORD size = 0;
  // A size query for a name succeeds, unlike one through PowerEnumerate, which answers
  // ERROR_MORE_DATA.
  EXPECT_EQ(read(nullptr, nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, needed);

  UCHAR buffer[64];
  std::memset(buffer, 0xAB, sizeof buffer);
  // 32 bytes hold the 16 characters but not their null, and that is already too small: the name is
  // not cut short, the buffer stays as filled and size goes up to 34.
  size = needed - 2;
  EXPECT_EQ(read(nullptr, nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, buffer, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(buffer[0], 0xAB);

  // On input size is the room, on output the length used, so 64 becomes 34.
  size = sizeof buffer;
  EXPECT_EQ(read(nullptr, nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, buffer, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(TextOf(buffer, size), name);

  EXPECT_EQ(read(nullptr, nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, buffer, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Catalog, NamesOfSchemesSubgroupsAndSettingsAndUnknownGuids) {
  auto read = Export<PFN_PowerReadFriendlyName>("PowerReadFriendlyName");
  auto describe = Export<PFN_PowerReadDescription>("PowerReadDescription");
  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // The pointers that are set pick what is named: a scheme alone, a subgroup alone, or a setting
  // within its subgroup.
  struct Case {
    const GUID* scheme;
    const GUID* subgroup;
    const GUID* setting;
    DWORD code;
    std::u16string name;
  };
  const Case cases[] = {
      {&GUID_MAX_POWER_SAVINGS, nullptr, nullptr, ERROR_SUCCESS, u"Power saver"},
      {nullptr, &GUID_VIDEO_SUBGROUP, nullptr, ERROR_SUCCESS, u"Display"},
      {nullptr, &GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, ERROR_SUCCESS, u"Dim display after"},
      // A null subgroup is the one of the settings outside any subgroup.
      {nullptr, nullptr, &GUID_LOCK_CONSOLE_ON_WAKE, ERROR_SUCCESS, u"Require a password on wakeup"},
      {&unknown, nullptr, nullptr, ERROR_FILE_NOT_FOUND, u""},
      {nullptr, &unknown, nullptr, ERROR_FILE_NOT_FOUND, u""},
      {nullptr, &GUID_VIDEO_SUBGROUP, &unknown, ERROR_FILE_NOT_FOUND, u""},
      // A setting asked for under another subgroup is not found.
      {nullptr, &GUID_SLEEP_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, ERROR_FILE_NOT_FOUND, u""},
      {nullptr, nullptr, nullptr, ERROR_INVALID_PARAMETER, u""},
  };
  for (const auto& c : cases) {
    UCHAR buffer[1024] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(read(nullptr, c.scheme, c.subgroup, c.setting, buffer, &size), c.code);
    if (c.code == ERROR_SUCCESS) {
      EXPECT_EQ(TextOf(buffer, size), c.name);
      // The read lowered size to the length of the name, which may be too small for the
      // description.
      size = sizeof buffer;
      EXPECT_EQ(describe(nullptr, c.scheme, c.subgroup, c.setting, buffer, &size), ERROR_SUCCESS);
      EXPECT_FALSE(TextOf(buffer, size).empty());
    }
  }
}

TEST_F(Catalog, WrittenSchemeNameIsReadBackAndBoundedByItsSize) {
  auto write = Export<PFN_PowerWriteFriendlyName>("PowerWriteFriendlyName");
  auto read = Export<PFN_PowerReadFriendlyName>("PowerReadFriendlyName");
  // No terminator within the given size: the name ends with the size.
  const char16_t text[] = u"Travel!";
  // The size counts bytes: 12 cover the six letters of Travel and leave out the exclamation mark
  // and the null that follow in the array.
  EXPECT_EQ(write(nullptr, &GUID_MIN_POWER_SAVINGS, nullptr, nullptr,
                  reinterpret_cast<UCHAR*>(const_cast<char16_t*>(text)), 6 * 2),
            ERROR_SUCCESS);
  UCHAR buffer[1024];
  DWORD size = sizeof buffer;
  ASSERT_EQ(read(nullptr, &GUID_MIN_POWER_SAVINGS, nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(TextOf(buffer, size), u"Travel");
  EXPECT_EQ(write(nullptr, &GUID_MIN_POWER_SAVINGS, nullptr, nullptr, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(Catalog, AttributesAndVendorSubgroupsAreWhatTheCatalogSays) {
  auto attributes = Export<PFN_PowerReadSettingAttributes>("PowerReadSettingAttributes");
  // This export answers the flags themselves instead of an error code.
  EXPECT_EQ(attributes(&GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT), 0u);
  // Written straight to the registry, so the next call must read the stored value and not one kept
  // from the first.
  emu::registry::SetDword(emu::powrprof::SettingKey(GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), u"Attributes",
                          ATTRIBUTE_HIDE);
  EXPECT_EQ(attributes(&GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT), ATTRIBUTE_HIDE);

  // SetUp has already installed the catalog with the vendor subgroups, so the machine is reset
  // before a catalog without them goes in, and the schemes are installed anew as SetUp did.
  emu::ResetMachine();
  emu::power::InstallDefaultSchemes();
  emu::powrprof::InstallSettingCatalog({.intelGraphics = false, .nvidiaGpu = false});
  auto read = Export<PFN_PowerReadFriendlyName>("PowerReadFriendlyName");
  UCHAR buffer[1024];
  DWORD size = sizeof buffer;
  EXPECT_EQ(read(nullptr, nullptr, &GUID_NVIDIA_GPU_SUBGROUP, &GUID_NVIDIA_HYBRID_GRAPHICS, buffer, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(read(nullptr, nullptr, &GUID_INTEL_GRAPHICS_SUBGROUP, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(PossibleNames(GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS).empty());
}

TEST_F(Catalog, AnAddedChoiceExtendsTheListAndBecomesWritable) {
  // The lid action has choices 0 to 3, so the new one is appended as index 4.
  ASSERT_EQ(emu::powrprof::AddPossibleValue(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, u"Rapid Resume",
                                            0x10000000),
            4u);
  const auto names = PossibleNames(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[4], u"Rapid Resume");

  auto value = Export<PFN_PowerReadPossibleValue>("PowerReadPossibleValue");
  ULONG type = 0;
  DWORD v = 0;
  DWORD size = sizeof v;
  // Here value and index part: index 4 stands for 0x10000000, so a reader must not assume that
  // they are equal.
  ASSERT_EQ(value(nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, &type, 4,
                  reinterpret_cast<UCHAR*>(&v), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(v, 0x10000000u);

  auto write = Export<PFN_PowerWriteACValueIndex>("PowerWriteACValueIndex");
  // The write takes the index of a choice, not the value behind it, so 4 is now accepted and 5 is
  // the first one refused.
  EXPECT_EQ(write(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 4),
            ERROR_SUCCESS);
  EXPECT_EQ(write(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 5),
            ERROR_INVALID_PARAMETER);
  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(emu::powrprof::AddPossibleValue(GUID_SYSTEM_BUTTON_SUBGROUP, unknown, u"x", 1), std::nullopt);
}

}  // namespace
