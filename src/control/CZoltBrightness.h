// The display brightness as a level, 0 up to the level count minus 1, through
// whichever route the machine carries it (CreateBrightnessBackEnd picks).
#pragma once
#include "windows.h"

class CZoltBrightness {
 public:
  CZoltBrightness() = default;
  CZoltBrightness(const CZoltBrightness&) = delete;
  CZoltBrightness& operator=(const CZoltBrightness&) = delete;
  virtual ~CZoltBrightness() = default;

  // 0 when no levels are available.
  virtual DWORD GetLevelCount() = 0;
  virtual BOOL GetLevel(DWORD* level) = 0;
  virtual BOOL SetLevel(DWORD level) = 0;
};
