// The container of one scheme's setting groups: its binding (given scheme,
// running scheme, Rapid Resume's scheme, every scheme) and its activation.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CAdvancedSettings.h"
#include "sleep/rapid_resume_fixture.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;

const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
const GUID kPowerSaver = GUID_MAX_POWER_SAVINGS;
const GUID kHighPerformance = GUID_MIN_POWER_SAVINGS;
const GUID kZero{};

std::vector<CSubGroup*> AllGroups(CAdvancedSettings& settings) {
  return {settings.GetAdditional(), settings.GetHardDisk(),          settings.GetDesktop(),
          settings.GetSleep(),      settings.GetPowerButtonAndLid(), settings.GetProcessor(),
          settings.GetDisplay(),    settings.GetBattery(),           settings.GetGfxPowerSettings(),
          settings.GetNVidiaGpu()};
}

class AdvancedSettingsTest : public setting_fixture::SettingTest {
 protected:
  static DWORD PasswordOnWake(Line line, const GUID& scheme) {
    return Scheme(line, scheme, NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE);
  }
  // The running scheme's key name as the store keeps it.
  static std::u16string ActiveKeyName() {
    const auto value = emu::registry::GetValue(emu::power::kPowerSchemesKey, u"ActivePowerScheme");
    if (!value) return {};
    std::u16string text(value->data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(value->data[2 * i] | value->data[2 * i + 1] << 8);
    }
    return text.substr(0, text.find(u'\0'));
  }
  static std::vector<emu::powrprof::CallRecord> CallsOf(const std::string& function) {
    std::vector<emu::powrprof::CallRecord> calls;
    for (const auto& record : emu::powrprof::CallLog()) {
      if (record.function == function) calls.push_back(record);
    }
    return calls;
  }
};

TEST_F(AdvancedSettingsTest, EveryGroupIsMadeOnceAndBoundToTheContainersScheme) {
  CAdvancedSettings settings(G(kPowerSaver));
  const std::vector<CSubGroup*> first = AllGroups(settings);
  const std::vector<CSubGroup*> second = AllGroups(settings);
  EXPECT_EQ(first, second);
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_NE(first[i], nullptr) << i;
    EXPECT_EQ(first[i]->GetScheme(), G(kPowerSaver)) << i;
  }
  // A group's settings take the scheme with it: the write lands in that scheme only.
  ASSERT_TRUE(settings.GetAdditional()->m_lockConsoleOnWake.WriteAcValue(0));
  EXPECT_EQ(PasswordOnWake(Line::Ac, kPowerSaver), 0u);
  EXPECT_EQ(PasswordOnWake(Line::Ac, kBalanced), 1u);
}

TEST_F(AdvancedSettingsTest, RebindingMovesTheGroupsMadeSoFarAndTheirSettingsAndLaterGroupsStartThere) {
  CAdvancedSettings settings(G(kBalanced));
  CAdditional* additional = settings.GetAdditional();
  CPowerButtonAndLid* buttons = settings.GetPowerButtonAndLid();

  settings.SetScheme(G(kPowerSaver));
  EXPECT_EQ(settings.GetAdditional(), additional);
  EXPECT_EQ(additional->GetScheme(), G(kPowerSaver));
  EXPECT_EQ(buttons->GetScheme(), G(kPowerSaver));
  EXPECT_EQ(settings.GetBattery()->GetScheme(), G(kPowerSaver));

  ASSERT_TRUE(additional->m_lockConsoleOnWake.WriteDcValue(0));
  ASSERT_TRUE(buttons->m_lidClose.WriteDcValue(3));
  EXPECT_EQ(PasswordOnWake(Line::Dc, kPowerSaver), 0u);
  EXPECT_EQ(PasswordOnWake(Line::Dc, kBalanced), 1u);
  EXPECT_EQ(Scheme(Line::Dc, kPowerSaver, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 3u);
  EXPECT_EQ(Scheme(Line::Dc, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 1u);
}

TEST_F(AdvancedSettingsTest, BoundToAllSchemesEveryWriteReachesEveryScheme) {
  const char16_t kOwn[] = u"{0F0E0D0C-0B0A-0908-0706-050403020100}";
  ASSERT_TRUE(emu::power::AddScheme(kOwn, u"Own", u"A scheme of the user's"));
  const GUID own = StringToGuid(kOwn).Value();
  const GUID schemes[] = {kBalanced, kPowerSaver, kHighPerformance, own};

  CAdvancedSettings settings(NoGuid());
  settings.SetScheme(CGuid(ALL_POWERSCHEMES_GUID));
  ASSERT_TRUE(settings.GetAdditional()->m_lockConsoleOnWake.WriteAcValue(0));
  ASSERT_TRUE(settings.GetBattery()->m_lowLevel.WriteDcValue(17));
  for (const GUID& scheme : schemes) {
    EXPECT_EQ(PasswordOnWake(Line::Ac, scheme), 0u);
    EXPECT_EQ(PasswordOnWake(Line::Dc, scheme), 1u);
    EXPECT_EQ(Scheme(Line::Dc, scheme, GUID_BATTERY_SUBGROUP, GUID_BATTERY_DISCHARGE_LEVEL_1), 17u);
  }
}

struct ActiveQueryCase {
  const char* name;
  std::function<void()> prime;
  // nullopt: the all-zero GUID.
  std::optional<GUID> bound;
};
void PrintTo(const ActiveQueryCase& c, std::ostream* os) { *os << c.name; }

class LoadActiveScheme : public AdvancedSettingsTest, public testing::WithParamInterface<ActiveQueryCase> {};

TEST_P(LoadActiveScheme, BindsToTheRunningSchemeOrToTheZeroGuidNeverKeepingTheOldOne) {
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kPowerSaverScheme));
  CAdvancedSettings settings(G(kBalanced));
  CHardDisk* disk = settings.GetHardDisk();
  GetParam().prime();
  settings.LoadActiveScheme();
  const CGuid expected(GetParam().bound.value_or(kZero));
  EXPECT_EQ(disk->GetScheme(), expected);
  EXPECT_EQ(settings.GetSleep()->GetScheme(), expected);
  // Bound to the zero GUID, a write addresses no scheme at all.
  const BOOL written = settings.GetAdditional()->m_lockConsoleOnWake.WriteAcValue(0);
  EXPECT_EQ(PasswordOnWake(Line::Ac, kBalanced), 1u);
  if (GetParam().bound) {
    EXPECT_TRUE(written);
    EXPECT_EQ(PasswordOnWake(Line::Ac, kPowerSaver), 0u);
  } else {
    EXPECT_EQ(PasswordOnWake(Line::Ac, kPowerSaver), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, LoadActiveScheme,
    testing::Values(
        ActiveQueryCase{"Answered", [] {}, kPowerSaver},
        ActiveQueryCase{"QueryFails",
                        [] { emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_ACCESS_DENIED); },
                        std::nullopt},
        ActiveQueryCase{"NoExport", [] { emu::powrprof::RemoveExport("PowerGetActiveScheme"); }, std::nullopt},
        ActiveQueryCase{"NoLibrary", [] { emu::powrprof::RemoveLibrary(); }, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvancedSettingsTest, IsActiveSchemeOnlyForTheRunningScheme) {
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  EXPECT_TRUE(settings.IsActiveScheme());
  settings.SetScheme(G(kPowerSaver));
  EXPECT_FALSE(settings.IsActiveScheme());
  settings.SetScheme(G(kBalanced));
  emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(settings.IsActiveScheme());
  // The answer follows the system, not what the container saw before.
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kHighPerformanceScheme));
  EXPECT_FALSE(settings.IsActiveScheme());
}

struct ActivateCase {
  const char* name;
  std::function<void()> prime;
  BOOL result;
  bool becomesActive;
};
void PrintTo(const ActivateCase& c, std::ostream* os) { *os << c.name; }

class Activate : public AdvancedSettingsTest, public testing::WithParamInterface<ActivateCase> {};

TEST_P(Activate, MakesTheSchemeTheRunningOneAndReportsTheOutcome) {
  CAdvancedSettings settings(G(kPowerSaver));
  GetParam().prime();
  EXPECT_EQ(settings.Activate(), GetParam().result);
  EXPECT_EQ(ActiveKeyName(), GetParam().becomesActive ? emu::power::kPowerSaverScheme : emu::power::kBalancedScheme);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Activate,
    testing::Values(
        ActivateCase{"Activated", [] {}, TRUE, true},
        ActivateCase{"CallFails",
                     [] { emu::powrprof::FailNextCalls("PowerSetActiveScheme", 1, ERROR_ACCESS_DENIED); }, FALSE,
                     false},
        ActivateCase{"NoExport", [] { emu::powrprof::RemoveExport("PowerSetActiveScheme"); }, FALSE, false},
        ActivateCase{"SchemeGone", [] { ASSERT_TRUE(emu::power::RemoveScheme(emu::power::kPowerSaverScheme)); },
                     FALSE, false},
        // Without the library there is no scheme to apply and nothing failed.
        ActivateCase{"NoLibrary", [] { emu::powrprof::RemoveLibrary(); }, TRUE, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvancedSettingsTest, TheNoGuidMarkerIsActivatedAsANullScheme) {
  CAdvancedSettings settings(NoGuid());
  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(settings.Activate());
  const auto calls = CallsOf("PowerSetActiveScheme");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].scheme.has_value());
  EXPECT_EQ(settings.GetDisplay()->GetScheme(), NoGuid());
}

TEST_F(AdvancedSettingsTest, AChangeOfTheRunningSchemeIsWrittenThereAndApplied) {
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kHighPerformanceScheme));
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  ASSERT_TRUE(settings.GetAdditional()->m_lockConsoleOnWake.WriteDcValue(0));
  emu::powrprof::ClearCallLog();
  ASSERT_TRUE(settings.Activate());
  EXPECT_EQ(PasswordOnWake(Line::Dc, kHighPerformance), 0u);
  EXPECT_EQ(PasswordOnWake(Line::Dc, kBalanced), 1u);
  const auto calls = CallsOf("PowerSetActiveScheme");
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0].scheme.has_value());
  EXPECT_EQ(CGuid(*calls[0].scheme), G(kHighPerformance));
}

// Rapid Resume on, on a solid-state drive, with its recorded scheme the running one.
class RapidResumeScheme : public AdvancedSettingsTest {
 protected:
  void SetUp() override {
    AdvancedSettingsTest::SetUp();
    ASSERT_TRUE(emu::registry::SetDword(rapid_resume_fixture::kUserKey, u"EnableRapidResume", 1));
    rapid_resume_fixture::SetSsd(1);
  }
  static void Record(std::u16string_view text) {
    ASSERT_TRUE(emu::registry::SetString(rapid_resume_fixture::kUserKey, u"ChangedPowerScheme", text));
  }
};

TEST_F(RapidResumeScheme, BindsToTheRecordedSchemeWithTheLidSettingAsRapidResumes) {
  Record(u"{381b4222-f694-41f0-9685-ff5bb260df2e}");
  // On the running scheme an ordinary container's lid setting is redirected
  // to Rapid Resume's post-carry actions; on Rapid Resume's own it is not.
  CAdvancedSettings ordinary(NoGuid());
  ordinary.LoadActiveScheme();
  EXPECT_TRUE(ordinary.GetPowerButtonAndLid()->m_lidClose.IsRapidResumeOverride());

  CAdvancedSettings settings(NoGuid());
  CAdditional* additional = settings.GetAdditional();
  settings.LoadRapidResumeScheme();
  EXPECT_EQ(additional->GetScheme(), G(kBalanced));
  EXPECT_EQ(settings.GetPowerButtonAndLid()->GetScheme(), G(kBalanced));
  EXPECT_FALSE(settings.GetPowerButtonAndLid()->m_lidClose.IsRapidResumeOverride());
  EXPECT_TRUE(settings.IsActiveScheme());
}

TEST_F(RapidResumeScheme, WithoutARecordedSchemeBindsToTheZeroGuidAndStillMarksTheLidSetting) {
  CAdvancedSettings settings(G(kPowerSaver));
  CPowerButtonAndLid* buttons = settings.GetPowerButtonAndLid();
  settings.LoadRapidResumeScheme();
  EXPECT_EQ(buttons->GetScheme(), CGuid(kZero));
  EXPECT_EQ(settings.GetBattery()->GetScheme(), CGuid(kZero));
  // The mark outlives the binding: moved onto the running scheme the lid
  // setting still works on the scheme itself.
  settings.SetScheme(G(kBalanced));
  EXPECT_FALSE(buttons->m_lidClose.IsRapidResumeOverride());
}

TEST_F(RapidResumeScheme, ATextThatIsNoGuidBindsToTheZeroGuid) {
  Record(u"not a scheme");
  CAdvancedSettings settings(G(kBalanced));
  settings.LoadRapidResumeScheme();
  EXPECT_EQ(settings.GetAdditional()->GetScheme(), CGuid(kZero));
}

}  // namespace
