/*
 * Checks window lookup, visibility, extra window bytes and message delivery through the Win32
 * calls, with windows registered through emu::user. Posted messages are written to a log and also
 * handed to the window's procedure without a message loop in the test. While a procedure is
 * running, further posts wait until it returns, so procedures do not nest. Windows and log are
 * shared by the whole machine until ResetMachine clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "emu/machine.h"
#include "emu/user.h"
#include "windows.h"

namespace {

using emu::user::PostedMessage;

// Class and title are the same text, so a test can look this window up by either one. The default
// of 144 extra bytes puts the last 8-byte word at offset 136.
HWND backgroundWindow(size_t extraBytes = 144, emu::user::WindowProc proc = nullptr) {
  return emu::user::RegisterWindow({u"ZoltBkGndWindow", u"ZoltBkGndWindow", extraBytes, true, std::move(proc)});
}

TEST(Windows, FindByClassAndTitleIgnoringCase) {
  HWND sidebar = emu::user::RegisterWindow({u"SideBar_AppBarWindow", u"", 0, true, nullptr});
  HWND bk = backgroundWindow();
  EXPECT_EQ(FindWindowW(u"ZoltBkGndWindow", u"ZoltBkGndWindow"), bk);
  EXPECT_EQ(FindWindowW(u"zoltbkgndwindow", u"ZOLTBKGNDWINDOW"), bk);
  // A null class or title matches anything; otherwise both must fit the same window, which is why
  // mixing one window's class with the other's title finds nothing below.
  EXPECT_EQ(FindWindowW(u"SideBar_AppBarWindow", nullptr), sidebar);
  EXPECT_EQ(FindWindowW(nullptr, u"ZoltBkGndWindow"), bk);
  EXPECT_EQ(FindWindowW(u"ZoltBkGndWindow", u"Other"), nullptr);
  EXPECT_EQ(FindWindowW(u"SideBar_AppBarWindow", u"ZoltBkGndWindow"), nullptr);

  EXPECT_TRUE(IsWindow(bk));
  emu::user::RemoveWindow(bk);
  EXPECT_FALSE(IsWindow(bk));
  EXPECT_EQ(FindWindowW(u"ZoltBkGndWindow", nullptr), nullptr);
  EXPECT_NE(backgroundWindow(), bk) << "a removed window's handle is not given out again";
}

TEST(Windows, ShowWindowAnswersFormerVisibility) {
  HWND w = emu::user::RegisterWindow({u"SideBar_AppBarWindow", u"", 0, true, nullptr});
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));
  // FALSE here means the window was hidden before, not that the call failed; the check after it
  // shows the window visible.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w));
  emu::user::RemoveWindow(w);
  EXPECT_FALSE(IsWindowVisible(w));
  // A removed window gives FALSE as well, so only the last error tells it from a window that was
  // hidden.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(WindowWords, ReadAtByteOffsetsWithinTheExtraBytes) {
  HWND w = backgroundWindow(144);
  ASSERT_TRUE(emu::user::SetExtraDword(w, 0, 0x00100010));
  ASSERT_TRUE(emu::user::SetExtraDword(w, 4, 0xDEADBEEF));
  ASSERT_TRUE(emu::user::SetExtraDword(w, 40, 0x00050004));
  ASSERT_TRUE(emu::user::SetExtraDword(w, 136, 0x0000000F));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, 0)), 0x00100010u);
  // The two values stored at offsets 0 and 4 are read as one little-endian word, so the one at 4
  // forms the upper half.
  EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongPtrW(w, 0)), 0xDEADBEEF00100010ull) << "8 bytes are read";
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, 40)), 0x00050004u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, 136)), 0xFu) << "the last whole word";

  struct Case {
    HWND window;
    int index;
    DWORD error;
  };
  // A read takes 8 bytes: 136 + 8 = 144 still fits, but 137 + 8 = 145 runs past the end. Negative
  // indexes, which name window attributes in Win32, are refused here.
  for (Case c : {Case{w, 137, ERROR_INVALID_INDEX}, Case{w, 144, ERROR_INVALID_INDEX}, Case{w, -4, ERROR_INVALID_INDEX},
                 Case{nullptr, 0, ERROR_INVALID_WINDOW_HANDLE}}) {
    SCOPED_TRACE(c.index);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(c.window, c.index), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A stored value takes 4 bytes, and 141 + 4 = 145 is one too many; 140 would be the last offset
  // that fits.
  EXPECT_FALSE(emu::user::SetExtraDword(w, 141, 1));

  // A stored zero and a failure both answer 0, so callers rely on the last error. Presetting 1234
  // proves that a successful read leaves it alone.
  SetLastError(1234);
  EXPECT_EQ(GetWindowLongPtrW(w, 16), 0);
  EXPECT_EQ(GetLastError(), 1234u) << "a zero word is no failure";
}

TEST(WindowWords, SetAnswersTheFormerWord) {
  HWND w = backgroundWindow(16);
  EXPECT_EQ(SetWindowLongPtrW(w, 8, 0x1234), 0);
  EXPECT_EQ(SetWindowLongPtrW(w, 8, 0x5678), 0x1234);
  EXPECT_EQ(GetWindowLongPtrW(w, 8), 0x5678);
  // The low byte of 0x5678 comes first, at offset 8.
  EXPECT_EQ(emu::user::ExtraBytes(w)[8], 0x78);
  // 9 + 8 = 17 exceeds the 16 extra bytes, so the 0 answered here is a failure, unlike the 0 of
  // the first call, which was the former value.
  EXPECT_EQ(SetWindowLongPtrW(w, 9, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST(Messages, PostedMessagesAreLoggedInOrderAndReachTheWindow) {
  std::vector<UINT> received;
  HWND w = backgroundWindow(144, [&](HWND, UINT msg, WPARAM, LPARAM) {
    received.push_back(msg);
    return LRESULT(0);
  });
  EXPECT_TRUE(PostMessageW(w, 0x8205, 2, 0));
  EXPECT_TRUE(PostMessageW(w, 0x81FC, 0, -1));
  HWND gone = backgroundWindow();
  emu::user::RemoveWindow(gone);
  SetLastError(0);
  // A post to a removed window fails and does not enter the log, which the list below confirms by
  // holding just the two earlier messages.
  EXPECT_FALSE(PostMessageW(gone, 0x8207, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  EXPECT_EQ(emu::user::PostedMessages(),
            (std::vector<PostedMessage>{{w, 0x8205, 2, 0}, {w, 0x81FC, 0, -1}}));
  EXPECT_EQ(received, (std::vector<UINT>{0x8205, 0x81FC}));
  emu::user::ClearPostedMessages();
  EXPECT_TRUE(emu::user::PostedMessages().empty());
}

TEST(Messages, SendAnswersWhatTheProcedureAnswers) {
  std::vector<UINT> received;
  HWND w = backgroundWindow(0, [&](HWND self, UINT msg, WPARAM wp, LPARAM) {
    received.push_back(msg);
    // The procedure may call back into the area; its own post runs after it returns.
    if (msg == WM_USER) {
      // The post is accepted but its delivery waits, so the count checked next is still 1.
      PostMessageW(self, WM_USER + 1, 0, 0);
      EXPECT_EQ(received.size(), 1u);
    }
    return static_cast<LRESULT>(wp * 2);
  });
  // The answer is the procedure's own, 21 * 2 = 42. By the time SendMessageW returns, the message
  // posted from inside has been delivered as well.
  EXPECT_EQ(SendMessageW(w, WM_USER, 21, 0), 42);
  EXPECT_EQ(received, (std::vector<UINT>{WM_USER, WM_USER + 1}));
  // Only posted messages are logged; the sent WM_USER does not appear.
  EXPECT_EQ(emu::user::PostedMessages().size(), 1u);
  EXPECT_EQ(SendMessageW(backgroundWindow(), WM_USER, 1, 0), 0) << "no procedure answers 0";
}

TEST(Messages, WindowPostingToItselfDoesNotRecurse) {
  int depth = 0, maxDepth = 0;
  std::vector<WPARAM> order;
  HWND w = backgroundWindow(0, [&](HWND self, UINT, WPARAM wp, LPARAM) {
    maxDepth = std::max(maxDepth, ++depth);
    order.push_back(wp);
    // Each delivery posts the next number until 3, so one outside post leads to four calls. They
    // run one after another, which keeps the depth at 1, and all are finished when the first
    // PostMessageW returns.
    if (wp < 3) PostMessageW(self, 0x8000, wp + 1, 0);
    --depth;
    return LRESULT(0);
  });
  EXPECT_TRUE(PostMessageW(w, 0x8000, 0, 0));
  EXPECT_EQ(order, (std::vector<WPARAM>{0, 1, 2, 3}));
  EXPECT_EQ(maxDepth, 1);
}

TEST(Messages, RegisteredMessagesShareNumbersByName) {
  UINT a = RegisterWindowMessageW(u"ZoltNotify");
  UINT b = RegisterWindowMessageW(u"Other");
  // Win32 reserves 0xC000 to 0xFFFF for registered messages, apart from the WM_USER and WM_APP
  // ranges. Names are compared without regard to case, and an empty or null name yields 0.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessageW(u"zoltnotify"), a);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
  EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

TEST(Windows, ResetRemovesWindowsAndLog) {
  HWND w = backgroundWindow();
  PostMessageW(w, 0x8207, 0, 0);
  emu::ResetMachine();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(emu::user::PostedMessages().empty());
}

}  // namespace
