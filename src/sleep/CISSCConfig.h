// Smart Connect on this machine: whether it can be used, the product's own
// switch for it, and the periodic-wake setting of the vendor's Smart Connect
// software. Built for one request; the capability is decided when it is built.
#pragma once
#include "windows.h"

class CISSCConfig {
 public:
  CISSCConfig();
  CISSCConfig(const CISSCConfig&) = delete;
  CISSCConfig& operator=(const CISSCConfig&) = delete;
  virtual ~CISSCConfig() = default;

  BOOL DetectCapability() const;
  DWORD IsCapable() const { return m_capable; }

  // "EnableISSC" per user, else for the machine; off when missing.
  BOOL IsEnabled() const;
  // Writes "EnableISSC" per user and, where the machine has fast flash
  // standby, switches that to the same state.
  void SetEnabled(DWORD value);
  // Logs a line on each call that finds the setting on.
  BOOL IsAlwaysUpdatedEnabled() const;

 private:
  DWORD m_capable = 0;
};
