// The LCD driver ("\\.\LCD"): its table of supported brightness levels.
#pragma once
#include <memory>

#include "windows.h"

class CZoltLCDDrv {
 public:
  static constexpr DWORD kLevelTableSize = 1024;

  CZoltLCDDrv() = default;
  virtual ~CZoltLCDDrv();
  CZoltLCDDrv(const CZoltLCDDrv&) = delete;
  CZoltLCDDrv& operator=(const CZoltLCDDrv&) = delete;

  // Asks the driver for its levels, one byte each, and keeps them with their
  // count; 0 and no table when the system is older than XP, the device does
  // not open or the request fails.
  int QuerySupportedBrightness();

  DWORD GetLevelCount() const { return m_levelCount; }
  // Null when the last query failed or none was made.
  const BYTE* GetLevelTable() const { return m_levelTable.get(); }

 private:
  DWORD m_levelCount = 0;
  std::unique_ptr<BYTE[]> m_levelTable;
};
