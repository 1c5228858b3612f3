// A desktop of Rapid Resume's own, made beside the one the creating thread
// runs on, whose name it records.
#pragma once
#include "afx.h"

class CDummyDesktop {
 public:
  static constexpr WCHAR kName[] = u"DummyDesktopForInstantResume";

  // A desktop that cannot be made leaves the handle null, unreported.
  CDummyDesktop();
  CDummyDesktop(const CDummyDesktop&) = delete;
  CDummyDesktop& operator=(const CDummyDesktop&) = delete;
  virtual ~CDummyDesktop();

  // Closes the desktop now rather than at destruction.
  void Close();
  HDESK Handle() const { return m_desktop; }
  const CString& ThreadDesktopName() const { return m_threadDesktopName; }

 private:
  HDESK m_desktop = nullptr;
  CString m_threadDesktopName;
};
