// Whether the controller's automatic optical-drive disabling is supported:
// the drive's power can be controlled, the service can switch it, the
// system's image is complete and a bay drive (or a drive already off) is there.
#pragma once
#include "windows.h"

class CAutoOddDisablingConfig {
 public:
  CAutoOddDisablingConfig() = default;
  virtual ~CAutoOddDisablingConfig() = default;
  CAutoOddDisablingConfig(const CAutoOddDisablingConfig&) = delete;
  CAutoOddDisablingConfig& operator=(const CAutoOddDisablingConfig&) = delete;

  // Image complete := 1 when the setup state's "ImageState" is exactly
  // "IMAGE_STATE_COMPLETE"; unchanged when it cannot be read.
  void ReadImageState();
  // Capable := from the kernel driver's optical-drive power and the shared
  // drive-bay answer; always 1 with the NLS switch on.
  void DetectCapability();

  DWORD GetControllable() const { return m_controllable; }
  void SetControllable(DWORD value) { m_controllable = value; }
  DWORD GetServiceCapable() const { return m_serviceCapable; }
  void SetServiceCapable(DWORD value) { m_serviceCapable = value; }
  DWORD GetImageComplete() const { return m_imageComplete; }
  DWORD GetCapable() const { return m_capable; }

 private:
  DWORD m_controllable = 0;
  DWORD m_serviceCapable = 0;
  DWORD m_imageComplete = 0;
  DWORD m_capable = 0;
};
