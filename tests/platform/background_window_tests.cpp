#include <gtest/gtest.h>

#include <vector>

#include "emu/user.h"
#include "notebook/background_window.h"
#include "platform/BackgroundWindow.h"
#include "windows.h"

namespace {

using emu::user::PostedMessage;

constexpr int kWordIndexes[] = {kBkGndChargeStopWord, kBkGndSummaryWord, kBkGndMonitorStateWord,
                                kBkGndBackgroundStateWord};

TEST(BackgroundWindow, MissingWindowReadsZeroAndTakesNoMessages) {
  notebook::InstallBackgroundWindow({.present = false});
  // A window of another title is not the background window.
  emu::user::RegisterWindow({u"ZoltBkGndWindow", u"Something else", 160, true, nullptr});
  EXPECT_EQ(FindBackgroundWindow(), nullptr);
  for (const int index : kWordIndexes) EXPECT_EQ(ReadBackgroundWindowWord(index), 0u) << index;
  for (const UINT message : {kBkGndForcedDischargeChanged, kBkGndAirplaneModeChanged, kBkGndBatteryLifeModeChanged,
                             kBkGndFanControlChanged})
    EXPECT_FALSE(PostBackgroundWindowMessage(message));
  EXPECT_TRUE(emu::user::PostedMessages().empty());
}

TEST(BackgroundWindow, ReadsTheLow32BitsOfEachWord) {
  notebook::InstallBackgroundWindow({.chargeStopWord = 0x00500012,
                                     .summaryWord = 0x3C2A1E14,
                                     .monitorStateWord = 0x00030004,
                                     .backgroundStateWord = 0x0000000F});
  HWND window = FindBackgroundWindow();
  ASSERT_NE(window, nullptr);
  // Bytes past each word are part of the 8-byte read but not of the word.
  for (const int index : kWordIndexes) {
    const BYTE high[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(emu::user::SetExtraBytes(window, static_cast<size_t>(index) + 4, high));
  }
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndChargeStopWord), 0x00500012u);
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndSummaryWord), 0x3C2A1E14u);
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndMonitorStateWord), 0x00030004u);
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndBackgroundStateWord), 0x0000000Fu);

  ASSERT_TRUE(notebook::SetBackgroundWindowWord(kBkGndMonitorStateWord, 0xFFFF0001));
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndMonitorStateWord), 0xFFFF0001u);
}

TEST(BackgroundWindow, PostsEachNotificationToTheWindowOnly) {
  emu::user::RegisterWindow({u"ZoltBkGndWindow", u"Something else", 160, true, nullptr});
  notebook::InstallBackgroundWindow({});
  HWND window = FindBackgroundWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PostBackgroundWindowMessage(kBkGndForcedDischargeChanged, 2));
  EXPECT_TRUE(PostBackgroundWindowMessage(kBkGndAirplaneModeChanged));
  EXPECT_TRUE(PostBackgroundWindowMessage(kBkGndBatteryLifeModeChanged));
  EXPECT_TRUE(PostBackgroundWindowMessage(kBkGndFanControlChanged));
  const std::vector<PostedMessage> expected = {
      {window, 0x8205, 2, 0}, {window, 0x8207, 0, 0}, {window, 0x81F7, 0, 0}, {window, 0x81FC, 0, 0}};
  EXPECT_EQ(emu::user::PostedMessages(), expected);

  // Gone: nothing more is posted, and nothing fails loudly.
  emu::user::RemoveWindow(window);
  EXPECT_FALSE(PostBackgroundWindowMessage(kBkGndAirplaneModeChanged));
  EXPECT_EQ(ReadBackgroundWindowWord(kBkGndMonitorStateWord), 0u);
  EXPECT_EQ(emu::user::PostedMessages().size(), expected.size());
}

}  // namespace
