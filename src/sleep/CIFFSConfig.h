// Fast flash standby as the maker's kernel power driver reports it: whether
// the machine has it, whether it is on, and the two parameters the driver
// keeps with it. One process-wide instance, read from the driver when it is
// first used.
#pragma once
#include "windows.h"

class CIFFSConfig {
 public:
  static CIFFSConfig& GetInstance();
  virtual ~CIFFSConfig() = default;

  // Starts over from "not supported" and asks the NLS switch, the operating
  // system and the driver again; the parameters keep their last values.
  void Refresh();
  // Updates the four fields from the driver's state word; nothing changes
  // when the driver does not report the feature.
  void QueryState();

  DWORD IsSupported() const { return m_supported; }
  DWORD IsEnabled() const { return m_enabled; }
  DWORD GetParameterA() const { return m_parameterA; }
  DWORD GetParameterB() const { return m_parameterB; }

 protected:
  CIFFSConfig() = default;

 private:
  DWORD m_supported = 0;
  DWORD m_enabled = 0;
  DWORD m_parameterA = 0;
  DWORD m_parameterB = 0;
};
