// Window lookup, visibility, messages and window words.
#include <cstring>
#include <deque>

#include "user/window_table.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::user::Window;

namespace {

template <class T>
T fail(DWORD error, T answer) {
  SetLastError(error);
  return answer;
}

std::u16string_view textOrEmpty(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

// The window's procedure, or false when the window is missing.
bool procOf(HWND hWnd, emu::user::WindowProc* proc) {
  return emu::user::WithWindow(hWnd, [&](Window& w) { *proc = w.definition.proc; });
}

// Where an 8-byte window word lies in the extra bytes; false past their end.
bool wordFits(const Window& w, int index) {
  return index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w.extra.size();
}

// A posted message waits in a queue on Windows. Here it is handled on the
// poster's thread, but never inside another procedure of that thread: one
// posted from within a procedure runs after the outermost procedure returns,
// so a window that posts to itself does not recurse.
struct Delivery {
  emu::user::WindowProc proc;
  emu::user::PostedMessage message;
};
thread_local bool insideProc = false;
thread_local std::deque<Delivery> pending;

void drainPending() {
  while (!pending.empty()) {
    Delivery next = std::move(pending.front());
    pending.pop_front();
    next.proc(next.message.window, next.message.message, next.message.wParam, next.message.lParam);
  }
}

void deliverPosted(Delivery delivery) {
  pending.push_back(std::move(delivery));
  if (insideProc) return;
  insideProc = true;
  drainPending();
  insideProc = false;
}

// The outermost procedure call of a thread then runs what was posted meanwhile.
LRESULT callProc(const emu::user::WindowProc& proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (insideProc) return proc(hWnd, Msg, wParam, lParam);
  insideProc = true;
  LRESULT result = proc(hWnd, Msg, wParam, lParam);
  drainPending();
  insideProc = false;
  return result;
}

}  // namespace

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  return emu::user::FindWindow(textOrEmpty(lpClassName), !lpClassName, textOrEmpty(lpWindowName), !lpWindowName);
}

BOOL IsWindow(HWND hWnd) {
  return emu::user::WithWindow(hWnd, [](Window&) {}) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  bool visible = false;
  emu::user::WithWindow(hWnd, [&](Window& w) { visible = w.definition.visible; });
  return visible ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  bool was = false;
  bool found = emu::user::WithWindow(hWnd, [&](Window& w) {
    was = w.definition.visible;
    w.definition.visible = nCmdShow != SW_HIDE;
  });
  if (!found) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  return was ? TRUE : FALSE;
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  emu::user::WindowProc proc;
  if (!procOf(hWnd, &proc)) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  emu::user::PostedMessage message{hWnd, Msg, wParam, lParam};
  emu::user::LogPosted(message);
  if (proc) deliverPosted({std::move(proc), message});
  return TRUE;
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  emu::user::WindowProc proc;
  if (!procOf(hWnd, &proc)) return fail(ERROR_INVALID_WINDOW_HANDLE, LRESULT(0));
  return proc ? callProc(proc, hWnd, Msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  LONG_PTR value = 0;
  bool fits = false;
  if (!emu::user::WithWindow(hWnd, [&](Window& w) {
        fits = wordFits(w, nIndex);
        if (fits) std::memcpy(&value, w.extra.data() + nIndex, sizeof(value));
      }))
    return fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR(0));
  if (!fits) return fail(ERROR_INVALID_INDEX, LONG_PTR(0));
  return value;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  LONG_PTR old = 0;
  bool fits = false;
  if (!emu::user::WithWindow(hWnd, [&](Window& w) {
        fits = wordFits(w, nIndex);
        if (!fits) return;
        std::memcpy(&old, w.extra.data() + nIndex, sizeof(old));
        std::memcpy(w.extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
      }))
    return fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR(0));
  if (!fits) return fail(ERROR_INVALID_INDEX, LONG_PTR(0));
  return old;
}

UINT RegisterWindowMessageW(LPCWSTR lpString) {
  if (!lpString || !*lpString) return fail(ERROR_INVALID_PARAMETER, UINT(0));
  UINT number = emu::user::RegisterMessage(lpString);
  if (!number) return fail(ERROR_NOT_ENOUGH_MEMORY, UINT(0));
  return number;
}
