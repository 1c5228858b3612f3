/*
 * Checks the mute item against an emulated audio endpoint that logs each mute request it is sent.
 * SaveOriginal stores the current mute state per user, Apply mutes, and Restore returns to the
 * stored state. The log shows what the end state alone cannot: a step sends nothing when the
 * endpoint is already as wanted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "batterylife/CMuteAudio.h"
#include "emu/audio.h"
#include "notebook/named_profiles.h"
#include "other_items_fixture.h"

namespace {

using other_items::Dword;
using other_items::kUserOriginal;

class MuteAudio : public other_items::OtherItemTest {
 protected:
  void SetUp() override {
    OtherItemTest::SetUp();
    Enable(u"MuteAudio");
  }
  // Reads the emulated endpoint, not the item, and dereferences it unchecked, so it belongs in
  // tests whose machine has speakers.
  static bool Muted() { return emu::audio::RenderEndpoint()->muted; }
  // The base's COM guard is built before this member and destroyed after it, so COM is up for the
  // item's whole life.
  CMuteAudio m_item;
};

TEST_F(MuteAudio, MutesAtSwitchOnAndPutsBackTheSavedStateAtSwitchOff) {
  enum class User { Nothing, Unmutes };
  struct Case {
    bool mutedAtOn;
    User duringMode;
    DWORD original;
    // The exact mute requests expected from each step; an empty list means the step found nothing
    // to change.
    std::vector<BOOL> sentByApply, sentByRestore;
    bool mutedAfter;
  };
  const Case cases[] = {
      {false, User::Nothing, 0, {TRUE}, {FALSE}, false},
      {true, User::Nothing, 1, {}, {}, true},
      {false, User::Unmutes, 0, {TRUE}, {}, false},
      {true, User::Unmutes, 1, {}, {TRUE}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "muted at on " << c.mutedAtOn << ", user " << static_cast<int>(c.duringMode));
    emu::audio::SetRenderMuted(c.mutedAtOn);
    ASSERT_TRUE(m_item.IsCapable());
    ASSERT_TRUE(m_item.SaveOriginal());
    EXPECT_EQ(Dword(kUserOriginal, u"MuteAudio"), c.original);
    // Cleared after the save and again before Restore, so each comparison sees one step's
    // requests.
    emu::audio::ClearSetMuteLog();
    EXPECT_TRUE(m_item.Apply());
    EXPECT_TRUE(Muted());
    EXPECT_EQ(emu::audio::SetMuteLog(), c.sentByApply);
    // With saved state 0 this already matches, so Restore sends nothing; with saved state 1 it
    // must send TRUE.
    if (c.duringMode == User::Unmutes) emu::audio::SetRenderMuted(false);
    emu::audio::ClearSetMuteLog();
    EXPECT_TRUE(m_item.Restore());
    EXPECT_EQ(emu::audio::SetMuteLog(), c.sentByRestore);
    EXPECT_EQ(Muted(), c.mutedAfter);
  }
}

TEST_F(MuteAudio, NotEnabledItAppliesNothingAndSucceeds) {
  ASSERT_TRUE(emu::registry::SetDword(other_items::kUserEbl, u"MuteAudio", 0));
  EXPECT_TRUE(m_item.Apply());
  EXPECT_TRUE(emu::audio::SetMuteLog().empty());
  EXPECT_FALSE(Muted());
}

TEST_F(MuteAudio, ARestoreWithNothingSavedSendsNothingAndFails) {
  emu::audio::SetRenderMuted(true);
  EXPECT_FALSE(m_item.Restore());
  EXPECT_TRUE(emu::audio::SetMuteLog().empty());
  EXPECT_TRUE(Muted());
}

TEST_F(MuteAudio, ACoreAudioCallThatFailsFailsTheStepAndChangesNothing) {
  struct Case {
    emu::audio::Call call;
    const char* step;
  };
  const Case cases[] = {
      {emu::audio::Call::GetDefaultAudioEndpoint, "save"}, {emu::audio::Call::Activate, "save"},
      {emu::audio::Call::GetMute, "save"},                 {emu::audio::Call::GetMute, "apply"},
      {emu::audio::Call::SetMute, "apply"},                {emu::audio::Call::GetMute, "restore"},
      {emu::audio::Call::SetMute, "restore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " with call " << static_cast<int>(c.call) << " failing");
    const std::string step = c.step;
    // 7 is a marker no save would write, so finding it afterwards proves that a failed save left
    // the value alone.
    ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"MuteAudio", 7));
    // The start state must differ from the wanted one, or the step would never reach SetMute and
    // the armed failure would not be met. Apply therefore starts unmuted, and Restore starts muted
    // with 0 saved.
    emu::audio::SetRenderMuted(step == "restore");
    emu::audio::FailNextCall(c.call, E_FAIL);
    if (step == "save") {
      EXPECT_FALSE(m_item.SaveOriginal());
      EXPECT_EQ(Dword(kUserOriginal, u"MuteAudio"), 7u);
    } else if (step == "apply") {
      EXPECT_FALSE(m_item.Apply());
      EXPECT_FALSE(Muted());
    } else {
      ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"MuteAudio", 0));
      EXPECT_FALSE(m_item.Restore());
      EXPECT_TRUE(Muted());
    }
  }
}

TEST_F(MuteAudio, TheSavingIsTheDriversAudioFigureWhileTheSpeakersPlay) {
  // The default driver reports audio figure 4 in units of 10.
  EXPECT_TRUE(m_item.IsEstimable());
  EXPECT_EQ(m_item.GetSavedPower(), 40u);
  emu::audio::SetRenderMuted(true);
  EXPECT_EQ(m_item.GetSavedPower(), 0u);

  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.powerCapabilities &= ~KZT_CAPS_AUDIO;
  // The fixture's Install also refreshes the cached capability flags; without that the item would
  // still see the audio bit.
  Install(profile);
  EXPECT_FALSE(m_item.IsEstimable());
  EXPECT_EQ(m_item.GetSavedPower(), 0u);
}

TEST_F(MuteAudio, WithoutSpeakersItIsCapableOnlyUnderTheNlsSwitchAndThenCannotSave) {
  Install(notebook::ProfileNamed("no_audio"));
  EXPECT_FALSE(m_item.IsCapable());
  EXPECT_EQ(m_item.IsEnabled(), 0u);
  EXPECT_TRUE(m_item.SetResult(1));
  // SetResult(1) reports success, but for an item that is not capable the stored outcome is 0.
  EXPECT_EQ(Dword(other_items::kUserResult, u"MuteAudio"), 0u);

  notebook::Profile profile = notebook::ProfileNamed("no_audio");
  profile.nlsSwitch = true;
  Install(profile);
  EXPECT_TRUE(m_item.IsCapable());
  EXPECT_FALSE(m_item.SaveOriginal());
  EXPECT_FALSE(m_item.Apply());
  EXPECT_EQ(m_item.GetSavedPower(), 0u);
}

}  // namespace
