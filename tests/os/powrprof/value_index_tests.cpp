/*
 * Checks reading and writing the value a scheme holds for a setting, separately for AC and DC
 * power. A read prefers the scheme's own value and falls back to a default; a write is checked
 * against the scheme and the setting and then stored, even when the setting is under policy. Read
 * wraps both read exports and turns a failure into nullopt, so tests compare plain values. Policy
 * marks, injected results and the call log are further state that the tests set or inspect through
 * emu::powrprof.
 */
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emu/registry.h"
#include "powrprof_fixture.h"

namespace {

using emu::powrprof::Line;

class ValueIndex : public PowrprofTest {
 protected:
  PFN_PowerReadACValueIndex readAc = Export<PFN_PowerReadACValueIndex>("PowerReadACValueIndex");
  PFN_PowerReadDCValueIndex readDc = Export<PFN_PowerReadDCValueIndex>("PowerReadDCValueIndex");
  PFN_PowerWriteACValueIndex writeAc = Export<PFN_PowerWriteACValueIndex>("PowerWriteACValueIndex");
  PFN_PowerWriteDCValueIndex writeDc = Export<PFN_PowerWriteDCValueIndex>("PowerWriteDCValueIndex");

  std::optional<DWORD> Read(Line line, const GUID* scheme, const GUID& subgroup, const GUID& setting) {
    // A value that no test here expects, so that a failed read that writes its output is noticed.
    DWORD value = 0xDEAD;
    const DWORD code = (line == Line::Ac ? readAc : readDc)(nullptr, scheme, &subgroup, &setting, &value);
    if (code != ERROR_SUCCESS) {
      EXPECT_EQ(value, 0xDEADu) << "a failed read touched its output";
      return std::nullopt;
    }
    return value;
  }
};

// The order matches the rows of values in the defaults test, which are picked by position.
const GUID kSchemes[] = {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS};

TEST_F(ValueIndex, ASchemeWithoutItsOwnValuesReadsItsDefaults) {
  struct Case {
    GUID subgroup, setting;
    DWORD values[3][2];  // balanced, power saver, high performance; AC, DC
  };
  const Case cases[] = {
      {GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, {{600, 300}, {300, 120}, {900, 600}}},
      {GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT, {{1800, 900}, {900, 600}, {0, 1800}}},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM, {{5, 5}, {5, 5}, {100, 100}}},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_SYSTEM_COOLING_POLICY, {{1, 0}, {0, 0}, {1, 1}}},
      {GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const auto& c : cases)
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(Read(Line::Ac, &kSchemes[s], c.subgroup, c.setting), c.values[s][0]);
      EXPECT_EQ(Read(Line::Dc, &kSchemes[s], c.subgroup, c.setting), c.values[s][1]);
    }
}

TEST_F(ValueIndex, AnOwnValueWinsOverTheDefaultAndASchemeOutsideTheDefaultsReadsBalanced) {
  const GUID custom{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  // The text and custom must name the same scheme: the eight bytes of 4 print as
  // 0404-040404040404.
  emu::power::AddScheme(u"11111111-2222-3333-0404-040404040404", u"Mine", u"Mine");
  EXPECT_EQ(Read(Line::Dc, &custom, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 300u);
  emu::registry::SetDword(emu::powrprof::SchemeSettingKey(custom, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT),
                          u"DCSettingIndex", 42);
  EXPECT_EQ(Read(Line::Dc, &custom, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 42u);
  // AC still falls back to the 600 of Balanced, as the fallback works for each line by itself and
  // an own DC value does not switch it off for AC.
  EXPECT_EQ(Read(Line::Ac, &custom, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 600u);
}

TEST_F(ValueIndex, AWriteChangesOneValueOfOneScheme) {
  // 3 is the index of Shut down. The reads after it change first the line and then the scheme, and
  // both of those still give the default 1.
  EXPECT_EQ(writeDc(nullptr, &GUID_MAX_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 3),
            ERROR_SUCCESS);
  EXPECT_EQ(Read(Line::Dc, &GUID_MAX_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 3u);
  EXPECT_EQ(Read(Line::Ac, &GUID_MAX_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 1u);
  EXPECT_EQ(Read(Line::Dc, &GUID_TYPICAL_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 1u);
  // Where Windows keeps it.
  auto stored = emu::registry::GetValue(
      emu::powrprof::SchemeSettingKey(GUID_MAX_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION),
      u"DCSettingIndex");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Dc, GUID_MAX_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP,
                                       GUID_LIDCLOSE_ACTION),
            3u);
}

TEST_F(ValueIndex, TheAllSchemesGuidWritesEverySchemeAndCannotBeRead) {
  const GUID custom{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  emu::power::AddScheme(u"11111111-2222-3333-0404-040404040404", u"Mine", u"Mine");
  EXPECT_EQ(writeAc(nullptr, &ALL_POWERSCHEMES_GUID, &GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, 45),
            ERROR_SUCCESS);
  // The custom scheme is included because the write has to reach the schemes present in the store,
  // not just the three defaults.
  for (const GUID& scheme : {kSchemes[0], kSchemes[1], kSchemes[2], custom}) {
    EXPECT_EQ(Read(Line::Ac, &scheme, GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), 45u);
    EXPECT_NE(Read(Line::Dc, &scheme, GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), 45u);
  }
  EXPECT_EQ(Read(Line::Ac, &ALL_POWERSCHEMES_GUID, GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), std::nullopt);
  // No scheme of that name appears.
  EXPECT_FALSE(emu::registry::KeyExists(std::u16string(emu::power::kPowerSchemesKey) +
                                        u"\\68a1e95e-13ea-41e1-8011-0c496ca490b0"));
}

TEST_F(ValueIndex, RefusedReadsAndWritesChangeNothing) {
  const GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  struct Case {
    const char* what;
    const GUID* scheme;
    const GUID* subgroup;
    const GUID* setting;
    DWORD value;
    DWORD code;
  };
  const Case cases[] = {
      {"null scheme", nullptr, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 0, ERROR_INVALID_PARAMETER},
      {"null setting", &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, nullptr, 0,
       ERROR_INVALID_PARAMETER},
      {"unknown scheme", &unknown, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 0, ERROR_FILE_NOT_FOUND},
      {"unknown subgroup", &GUID_TYPICAL_POWER_SAVINGS, &unknown, &GUID_LIDCLOSE_ACTION, 0, ERROR_FILE_NOT_FOUND},
      {"unknown setting", &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &unknown, 0,
       ERROR_FILE_NOT_FOUND},
      {"index past the choices", &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 4,
       ERROR_INVALID_PARAMETER},
      {"value above the range", &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP,
       &GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 101, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writeAc(nullptr, c.scheme, c.subgroup, c.setting, c.value), c.code);
    // The rows with value 0 have a fault in their GUIDs, which a read shares. In the other two
    // only the value is wrong, and a read of those settings would succeed.
    if (c.value == 0) {
      DWORD out = 0xDEAD;
      EXPECT_EQ(readAc(nullptr, c.scheme, c.subgroup, c.setting, &out), c.code);
      EXPECT_EQ(out, 0xDEADu);
    }
  }
  // Neither the 4 nor the 101 was stored, nor a 0 from the rows with a wrong GUID.
  EXPECT_EQ(Read(Line::Ac, &GUID_TYPICAL_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 1u);
  EXPECT_EQ(Read(Line::Ac, &GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS),
            100u);
  // The edges of a range are values of it.
  EXPECT_EQ(writeDc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP,
                    &GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 100),
            ERROR_SUCCESS);
  EXPECT_EQ(writeDc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP,
                    &GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 0),
            ERROR_SUCCESS);
}

TEST_F(ValueIndex, APolicyManagedSettingStoresTheWriteAndAnswers1260) {
  // The policy does not stop the store: the write answers 1260, ERROR_ACCESS_DISABLED_BY_POLICY,
  // yet 60 is read back. A caller must not take this error to mean that nothing changed.
  emu::powrprof::SetPolicyManaged(GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT);
  EXPECT_EQ(writeDc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SLEEP_SUBGROUP, &GUID_STANDBY_TIMEOUT, 60),
            static_cast<DWORD>(ERROR_ACCESS_DISABLED_BY_POLICY));
  EXPECT_EQ(Read(Line::Dc, &GUID_TYPICAL_POWER_SAVINGS, GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT), 60u);
  EXPECT_EQ(writeAc(nullptr, &ALL_POWERSCHEMES_GUID, &GUID_SLEEP_SUBGROUP, &GUID_STANDBY_TIMEOUT, 120),
            static_cast<DWORD>(ERROR_ACCESS_DISABLED_BY_POLICY));
  for (const GUID& scheme : kSchemes)
    EXPECT_EQ(Read(Line::Ac, &scheme, GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT), 120u);
  // A value the setting does not take is refused as such, and not stored.
  emu::powrprof::SetPolicyManaged(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
  // 4 is past the choices 0 to 3, and an unfit value counts ahead of the policy, so the answer is
  // ERROR_INVALID_PARAMETER and not 1260.
  EXPECT_EQ(writeAc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_LIDCLOSE_ACTION, 4),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Read(Line::Ac, &GUID_TYPICAL_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 1u);
  // Other settings are not managed.
  EXPECT_EQ(writeDc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SLEEP_SUBGROUP, &GUID_HIBERNATE_TIMEOUT, 60),
            ERROR_SUCCESS);

  // Unlike a write, the check names no scheme or subgroup; it gives the policy answer for a
  // setting without a value to store.
  auto check = Export<PFN_PowerSettingAccessCheck>("PowerSettingAccessCheck");
  EXPECT_EQ(check(ACCESS_AC_POWER_SETTING_INDEX, &GUID_STANDBY_TIMEOUT),
            static_cast<DWORD>(ERROR_ACCESS_DISABLED_BY_POLICY));
  EXPECT_EQ(check(ACCESS_DC_POWER_SETTING_INDEX, &GUID_HIBERNATE_TIMEOUT), ERROR_SUCCESS);
  emu::powrprof::SetPolicyManaged(GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT, false);
  EXPECT_EQ(check(ACCESS_DC_POWER_SETTING_INDEX, &GUID_STANDBY_TIMEOUT), ERROR_SUCCESS);
  EXPECT_EQ(writeDc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_SLEEP_SUBGROUP, &GUID_STANDBY_TIMEOUT, 60),
            ERROR_SUCCESS);
}

TEST_F(ValueIndex, InjectedResultsAnswerTheNextCallsOnlyAndEveryCallIsLogged) {
  // An injected result replaces the call: the two writes answer the error and store nothing, so
  // the read still gives 300, and the third write is back to normal.
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 2, ERROR_ACCESS_DENIED);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(writeAc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, 10),
              ERROR_ACCESS_DENIED);
  EXPECT_EQ(Read(Line::Ac, &GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), 300u);
  EXPECT_EQ(writeAc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, 10),
            ERROR_SUCCESS);

  const auto log = emu::powrprof::CallLog();
  // Two refused writes, one read and one accepted write make 4, so neither the lookups by name nor
  // SetUp are logged.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].function, "PowerWriteACValueIndex");
  EXPECT_EQ(log[0].result, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(log[0].value, 10u);
  EXPECT_EQ(log[2].function, "PowerReadACValueIndex");
  // For a read the log holds the value it answered, for a write the one it was given.
  EXPECT_EQ(log[2].value, 300u);
  EXPECT_EQ(log[3].scheme, GUID_TYPICAL_POWER_SAVINGS);
  EXPECT_EQ(log[3].subgroup, GUID_VIDEO_SUBGROUP);
  EXPECT_EQ(log[3].setting, GUID_VIDEO_DIM_TIMEOUT);
  EXPECT_EQ(log[3].result, ERROR_SUCCESS);

  // A null pointer logs as an absent GUID.
  emu::powrprof::ClearCallLog();
  DWORD out;
  readDc(nullptr, nullptr, &GUID_VIDEO_SUBGROUP, &GUID_VIDEO_DIM_TIMEOUT, &out);
  ASSERT_EQ(emu::powrprof::CallLog().size(), 1u);
  EXPECT_FALSE(emu::powrprof::CallLog()[0].scheme.has_value());
  // A read refused for its null scheme has no value to log.
  EXPECT_FALSE(emu::powrprof::CallLog()[0].value.has_value());
}

}  // namespace

namespace {

// Each thread has one setting to itself, so its read must give back what it just wrote whatever
// the others do. A write that saved and restored more than its own value could undo another
// thread's, and that would show here.
TEST_F(ValueIndex, ParallelWritersOfDifferentSettingsAllLand) {
  const GUID settings[] = {GUID_VIDEO_POWERDOWN_TIMEOUT, GUID_VIDEO_DIM_TIMEOUT,
                           GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS};
  // Rounds double as values, and brightness takes 0 to 100, so a count above 100 would have writes
  // refused.
  constexpr DWORD kRounds = 50;
  std::vector<std::thread> threads;
  for (const GUID& setting : settings)
    threads.emplace_back([&, setting] {
      for (DWORD i = 1; i <= kRounds; ++i) {
        EXPECT_EQ(writeAc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP, &setting, i), ERROR_SUCCESS);
        DWORD out = 0;
        EXPECT_EQ(readAc(nullptr, &GUID_TYPICAL_POWER_SAVINGS, &GUID_VIDEO_SUBGROUP, &setting, &out), ERROR_SUCCESS);
        EXPECT_EQ(out, i);
      }
    });
  // Joining makes the final values and the log complete before they are checked; a std::thread
  // destroyed while joinable would end the program.
  for (auto& t : threads) t.join();
  for (const GUID& setting : settings)
    EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, setting), kRounds);
  // A write and a read for each of 50 rounds and 4 settings make 400. SchemeValue above must not
  // add to the log, or the count would be off.
  EXPECT_EQ(emu::powrprof::CallLog().size(), 2 * kRounds * std::size(settings));
}

}  // namespace
