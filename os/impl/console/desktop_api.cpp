// The desktops of the process's window station: "Default", where every thread
// runs, and those the process creates.
#include <cstring>
#include <utility>

#include "console/console_state.h"
#include "win_console.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

using emu::console::DesktopObject;
using emu::console::State;
using emu::console::TheState;

namespace {

constexpr char16_t kDefaultDesktop[] = u"Default";
constexpr char16_t kDesktopType[] = u"Desktop";

template <class T>
T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

std::shared_ptr<DesktopObject> DesktopOf(HANDLE h) {
  auto object = emu::core::HandleTable::Instance().Get(h);
  return std::dynamic_pointer_cast<DesktopObject>(object);
}

// Under the state's lock.
std::shared_ptr<DesktopObject> FindDesktop(State& s, std::u16string_view name) {
  if (s.defaultDesktop == nullptr) s.defaultDesktop = std::make_shared<DesktopObject>(kDefaultDesktop);
  if (EqualsNoCase(name, kDefaultDesktop)) return s.defaultDesktop;
  for (const auto& weak : s.desktops) {
    if (auto desktop = weak.lock(); desktop && EqualsNoCase(desktop->name(), name)) return desktop;
  }
  return nullptr;
}

}  // namespace

HDESK CreateDesktopW(LPCWSTR lpszDesktop, LPCWSTR lpszDevice, DEVMODEW* pDevmode, DWORD dwFlags,
                     ACCESS_MASK dwDesiredAccess, LPSECURITY_ATTRIBUTES) {
  if (lpszDesktop == nullptr || lpszDevice != nullptr || pDevmode != nullptr) {
    return Fail<HDESK>(ERROR_INVALID_PARAMETER, nullptr);
  }
  const std::u16string_view name(lpszDesktop);
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return Fail<HDESK>(ERROR_INVALID_NAME, nullptr);
  State& s = TheState();
  std::lock_guard guard(s.lock);
  if (const DWORD error = std::exchange(s.failNextCreateDesktop, 0); error != 0) return Fail<HDESK>(error, nullptr);
  auto desktop = FindDesktop(s, name);
  if (desktop == nullptr) {
    desktop = std::make_shared<DesktopObject>(std::u16string(name));
    std::erase_if(s.desktops, [](const auto& weak) { return weak.expired(); });
    s.desktops.push_back(desktop);
    s.created.push_back({desktop->name(), dwFlags, dwDesiredAccess});
  }
  return static_cast<HDESK>(emu::core::HandleTable::Instance().Add(desktop, dwDesiredAccess));
}

BOOL CloseDesktop(HDESK hDesktop) {
  {
    State& s = TheState();
    std::lock_guard guard(s.lock);
    if (hDesktop != nullptr && hDesktop == s.threadDesktop) return Fail(ERROR_BUSY, FALSE);
  }
  if (DesktopOf(hDesktop) == nullptr) return Fail(ERROR_INVALID_HANDLE, FALSE);
  emu::core::HandleTable::Instance().Close(hDesktop);
  return TRUE;
}

HDESK GetThreadDesktop(DWORD dwThreadId) {
  if (dwThreadId == 0) return Fail<HDESK>(ERROR_INVALID_PARAMETER, nullptr);
  State& s = TheState();
  std::lock_guard guard(s.lock);
  if (s.threadDesktop == nullptr) {
    s.threadDesktop = static_cast<HDESK>(
        emu::core::HandleTable::Instance().Add(FindDesktop(s, kDefaultDesktop), DESKTOP_READOBJECTS));
  }
  return s.threadDesktop;
}

BOOL GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength, LPDWORD lpnLengthNeeded) {
  const auto desktop = DesktopOf(hObj);
  if (desktop == nullptr) return Fail(ERROR_INVALID_HANDLE, FALSE);
  std::u16string text;
  if (nIndex == UOI_NAME) {
    text = desktop->name();
  } else if (nIndex == UOI_TYPE) {
    text = kDesktopType;
  } else {
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
  if (lpnLengthNeeded != nullptr) *lpnLengthNeeded = needed;
  if (pvInfo == nullptr || nLength < needed) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  std::memcpy(pvInfo, text.c_str(), needed);
  return TRUE;
}
