// One choice of an index setting: the operating system's possible-value index
// and the number it stands for.
#pragma once
#include "settings/CSettingItem.h"

class CIndexItem : public CSettingItem {
 public:
  virtual UINT GetIndex() const = 0;
  virtual UINT GetValue() const = 0;
};
