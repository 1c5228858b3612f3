#include "sleep/CDummyDesktop.h"

namespace {
constexpr DWORD kNameBytes = 256;
}  // namespace

CDummyDesktop::CDummyDesktop() {
  m_desktop = CreateDesktopW(kName, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  WCHAR name[kNameBytes / sizeof(WCHAR) + 1] = {};
  DWORD needed = 0;
  if (GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, kNameBytes, &needed)) {
    m_threadDesktopName = CString(name);
  }
}

CDummyDesktop::~CDummyDesktop() { Close(); }

void CDummyDesktop::Close() {
  if (m_desktop != nullptr) {
    CloseDesktop(m_desktop);
    m_desktop = nullptr;
  }
}
