/*
 * Checks the hidden window through which the background process shows its state to other programs.
 * Installing it fills four 32-bit words in the window's extra bytes, which the tests read through
 * the window API and through the bkgnd state keys. Both ways lead to the same words, so a change
 * by key must show in the window.
 */
#include <gtest/gtest.h>

#include <string>

#include "notebook/background_window.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

std::string Key(const std::string& key) {
  for (const auto& k : notebook::StateKeys())
    if (k.key == key) return k.get();
  return "<none>";
}

// The mask keeps the low 32 bits, so a word with its top bit set compares as a positive number.
LONG_PTR Word(int index) { return GetWindowLongPtrW(notebook::BackgroundWindow(), index) & 0xFFFFFFFF; }

TEST(BackgroundWindowComponent, HiddenWindowOfThatClassAndTitleHoldingTheConfiguredWords) {
  notebook::InstallBackgroundWindow(
      {.chargeStopWord = 0x11, .summaryWord = 0x2222, .monitorStateWord = 0x00040004, .backgroundStateWord = 0xF});
  HWND window = FindWindowW(u"ZoltBkGndWindow", u"ZoltBkGndWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, notebook::BackgroundWindow());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(Word(0), 0x11);
  EXPECT_EQ(Word(16), 0x2222);
  EXPECT_EQ(Word(40), 0x00040004);
  EXPECT_EQ(Word(136), 0xF);
  EXPECT_EQ(Key("bkgnd.word40"), "0x00040004");

  // Installing again replaces the window.
  notebook::InstallBackgroundWindow({});
  EXPECT_NE(notebook::BackgroundWindow(), nullptr);
  // The old handle must be dead, or a program could go on reading stale words.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Word(0), 0);

  notebook::InstallBackgroundWindow({.present = false});
  EXPECT_EQ(notebook::BackgroundWindow(), nullptr);
}

TEST(BackgroundWindowComponent, WordKeysTakeNumbersOnly) {
  notebook::InstallBackgroundWindow({});
  std::string error;
  EXPECT_TRUE(notebook::SetStateKey("bkgnd.word136", "0x3", error)) << error;
  EXPECT_EQ(Word(136), 3);
  // This is 0xFFFFFFFF, the largest value that fits; 0x100000000 in the list below is one more and
  // is refused.
  EXPECT_TRUE(notebook::SetStateKey("bkgnd.word0", "4294967295", error)) << error;
  EXPECT_EQ(Key("bkgnd.word0"), "0xFFFFFFFF");
  for (const char* bad : {"", "x", "12z", "0x100000000", "-1"}) {
    error.clear();
    EXPECT_FALSE(notebook::SetStateKey("bkgnd.word16", bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // Offset 20 is not the start of a configured word.
  EXPECT_FALSE(notebook::SetBackgroundWindowWord(20, 1));
}

TEST(BackgroundWindowComponent, MessagesOfOtherWindowsAreNotItsOwn) {
  HWND other = emu::user::RegisterWindow({u"Other", u"Other", 0, true, nullptr});
  notebook::InstallBackgroundWindow({});
  PostMessageW(other, 0x8207, 0, 0);
  PostMessageW(notebook::BackgroundWindow(), 0x8205, 1, 0);
  // The message to the other window is left out, although it was posted first.
  const std::vector<emu::user::PostedMessage> expected = {{notebook::BackgroundWindow(), 0x8205, 1, 0}};
  EXPECT_EQ(notebook::BackgroundWindowMessages(), expected);
}

}  // namespace
