// One value of a power setting as the rest of the system sees it: a name to
// show and the number behind it.
#pragma once
#include "afx.h"

class CSettingItem {
 public:
  CSettingItem() = default;
  CSettingItem(const CSettingItem&) = delete;
  CSettingItem& operator=(const CSettingItem&) = delete;
  virtual ~CSettingItem() = default;

  virtual BOOL IsValid() const = 0;
  virtual CString GetName() const = 0;
};
