// The display group: its eight settings on the group's scheme, and the
// display-off fields of the scheme policy.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CDisplay.h"
#include "settings/WmiBrightnessLevels.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using group_fixture::SetBalanced;
using setting_fixture::G;

constexpr size_t kAcOffset = 56;
constexpr size_t kDcOffset = 60;
static_assert(offsetof(POWER_POLICY, user.VideoTimeoutAc) == kAcOffset);
static_assert(offsetof(POWER_POLICY, user.VideoTimeoutDc) == kDcOffset);

void SetVideo(Line line, const GUID& setting, DWORD value) { SetBalanced(line, GUID_VIDEO_SUBGROUP, setting, value); }
DWORD Video(Line line, const GUID& setting) { return Balanced(line, GUID_VIDEO_SUBGROUP, setting); }

class DisplayGroupTest : public setting_fixture::SettingTest {
 protected:
  // Brightness steps of 20 percent each, whatever the firmware answered
  // earlier in this process.
  void SetUp() override {
    SettingTest::SetUp();
    CUIntArray levels;
    for (UINT level : {0u, 20u, 40u, 60u, 80u, 100u}) levels.Add(level);
    ReplaceWmiBrightnessLevels(levels);
    m_group = std::make_unique<CDisplay>();
    m_group->SetScheme(G(kBalanced));
  }
  void TearDown() override {
    m_group.reset();
    ReplaceWmiBrightnessLevels(CUIntArray());
    SettingTest::TearDown();
  }
  std::unique_ptr<CDisplay> m_group;
};

TEST_F(DisplayGroupTest, TheVideoTimeoutFieldsAreTheDisplayOffTimeoutInSeconds) {
  struct Case {
    const char* field;
    size_t offset;
    const GUID& setting;
    Line line;
    DWORD seconds;
  };
  const Case cases[] = {
      {"VideoTimeoutAc", kAcOffset, GUID_VIDEO_POWERDOWN_TIMEOUT, Line::Ac, 1200},
      {"VideoTimeoutDc", kDcOffset, GUID_VIDEO_POWERDOWN_TIMEOUT, Line::Dc, 45},
      {"VideoTimeoutDc", kDcOffset, GUID_VIDEO_POWERDOWN_TIMEOUT, Line::Dc, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const Line other = c.line == Line::Ac ? Line::Dc : Line::Ac;
    SetVideo(c.line, c.setting, c.seconds);
    SetVideo(other, c.setting, 777);

    POWER_POLICY read = Filled<POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadPolicy(read));
    DWORD field = 0;
    std::memcpy(&field, reinterpret_cast<const unsigned char*>(&read) + c.offset, sizeof(field));
    EXPECT_EQ(field, c.seconds);
    EXPECT_TRUE(OnlyTouched(read, {{kAcOffset, 4}, {kDcOffset, 4}}));

    POWER_POLICY written = read;
    const DWORD next = c.seconds + 61;
    std::memcpy(reinterpret_cast<unsigned char*>(&written) + c.offset, &next, sizeof(next));
    ASSERT_TRUE(m_group->WritePolicy(written));
    EXPECT_EQ(Video(c.line, c.setting), next);
    EXPECT_EQ(Video(other, c.setting), 777u);
  }
}

TEST_F(DisplayGroupTest, TheRecordsSecondsShowAsMinutesInTheGroupsOwnSetting) {
  POWER_POLICY policy = Filled<POWER_POLICY>();
  policy.user.VideoTimeoutAc = 300;
  policy.user.VideoTimeoutDc = 120;
  ASSERT_TRUE(m_group->WritePolicy(policy));
  EXPECT_EQ(Video(Line::Ac, GUID_VIDEO_POWERDOWN_TIMEOUT), 300u);
  EXPECT_EQ(m_group->m_displayOffTimeout.GetAcItem()->GetValue(), 5u);
  EXPECT_EQ(m_group->m_displayOffTimeout.GetDcItem()->GetValue(), 2u);
}

// Each member works on its own setting of the scheme the group is bound to.
TEST_F(DisplayGroupTest, TheMembersReadAndWriteTheirOwnSettingsOfTheGroupsScheme) {
  const CPowerSettingArray& settings = m_group->GetSettings();
  const CPowerSetting* order[] = {&m_group->m_displayOffTimeout, &m_group->m_adaptiveDisplayOff,
                                  &m_group->m_brightness,        &m_group->m_dimBrightness,
                                  &m_group->m_dimTimeout,        &m_group->m_adaptiveBrightness,
                                  &m_group->m_brightnessPercent, &m_group->m_dimBrightnessPercent};
  ASSERT_EQ(settings.GetSize(), 8);
  for (INT_PTR i = 0; i < settings.GetSize(); ++i) EXPECT_EQ(settings[i], order[i]) << i;

  const GUID saver = GUID_MAX_POWER_SAVINGS;
  auto set = [&](const GUID& setting, DWORD value) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, saver, GUID_VIDEO_SUBGROUP, setting, value));
  };
  set(GUID_VIDEO_POWERDOWN_TIMEOUT, 900);
  set(GUID_VIDEO_ADAPTIVE_POWERDOWN, 0);
  set(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 60);
  set(GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS, 20);
  set(GUID_VIDEO_DIM_TIMEOUT, 75);
  set(GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS, 1);
  m_group->SetScheme(G(saver));

  EXPECT_EQ(m_group->m_displayOffTimeout.GetDcItem()->GetValue(), 15u);
  EXPECT_EQ(m_group->m_adaptiveDisplayOff.GetDcItem()->GetIndex(), 0u);
  EXPECT_EQ(m_group->m_brightness.GetDcItem()->GetIndex(), 3u);
  EXPECT_EQ(m_group->m_dimBrightness.GetDcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_group->m_dimTimeout.GetDcItem()->GetValue(), 75u);
  EXPECT_EQ(m_group->m_adaptiveBrightness.GetDcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_group->m_brightnessPercent.GetDcItem()->GetValue(), 60u);
  EXPECT_EQ(m_group->m_dimBrightnessPercent.GetDcItem()->GetValue(), 20u);

  // A dimmed step lands in the dim percentage only, in the bound scheme only.
  const DWORD balancedDim = Video(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS);
  ASSERT_TRUE(m_group->m_dimBrightness.WriteDcIndex(4));
  EXPECT_EQ(m_group->m_dimBrightnessPercent.GetDcItem()->GetValue(), 80u);
  EXPECT_EQ(m_group->m_brightnessPercent.GetDcItem()->GetValue(), 60u);
  EXPECT_EQ(Video(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS), balancedDim);
  ASSERT_TRUE(m_group->m_dimTimeout.WriteAcValue(30));
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, saver, GUID_VIDEO_SUBGROUP, GUID_VIDEO_DIM_TIMEOUT), 30u);
}

TEST_F(DisplayGroupTest, DetachedTheConversionReadsZeroAndTheMembersKeepTheirPendingValues) {
  m_group->SetScheme(MissingSchemeGuid());
  m_group->m_displayOffTimeout.SetPendingDc(4);
  m_group->m_dimTimeout.SetPendingAc(90);
  m_group->m_adaptiveBrightness.SetPendingDc(1);

  POWER_POLICY policy = Filled<POWER_POLICY>();
  EXPECT_TRUE(m_group->ReadPolicy(policy));
  EXPECT_EQ(policy.user.VideoTimeoutAc, 0u);
  EXPECT_EQ(policy.user.VideoTimeoutDc, 0u);
  EXPECT_TRUE(OnlyTouched(policy, {{kAcOffset, 4}, {kDcOffset, 4}}));
  EXPECT_EQ(m_group->m_displayOffTimeout.GetDcItem()->GetValue(), 4u);
  EXPECT_EQ(m_group->m_dimTimeout.GetAcItem()->GetValue(), 90u);
  EXPECT_EQ(m_group->m_adaptiveBrightness.GetDcItem()->GetIndex(), 1u);

  // No scheme takes a detached write.
  const DWORD before = Video(Line::Ac, GUID_VIDEO_POWERDOWN_TIMEOUT);
  policy.user.VideoTimeoutAc = 60;
  policy.user.VideoTimeoutDc = 60;
  EXPECT_FALSE(m_group->WritePolicy(policy));
  EXPECT_EQ(Video(Line::Ac, GUID_VIDEO_POWERDOWN_TIMEOUT), before);
}

TEST_F(DisplayGroupTest, AFailedHalfFailsTheConversionButTheOtherHalfIsStillMade) {
  SetVideo(Line::Ac, GUID_VIDEO_POWERDOWN_TIMEOUT, 300);
  SetVideo(Line::Dc, GUID_VIDEO_POWERDOWN_TIMEOUT, 180);
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_ACCESS_DENIED);
  POWER_POLICY policy = Filled<POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadPolicy(policy));
  EXPECT_EQ(policy.user.VideoTimeoutAc, 0u);
  EXPECT_EQ(policy.user.VideoTimeoutDc, 180u);

  policy.user.VideoTimeoutAc = 900;
  policy.user.VideoTimeoutDc = 240;
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WritePolicy(policy));
  EXPECT_EQ(Video(Line::Ac, GUID_VIDEO_POWERDOWN_TIMEOUT), 300u);
  EXPECT_EQ(Video(Line::Dc, GUID_VIDEO_POWERDOWN_TIMEOUT), 240u);
}

TEST_F(DisplayGroupTest, AvailableUnlessTheSubgroupIsHidden) {
  EXPECT_TRUE(m_group->IsAvailable());
  ASSERT_TRUE(
      emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_VIDEO_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE));
  EXPECT_TRUE(m_group->m_displayOffTimeout.IsAvailable());
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace
