// Access to the maker's kernel power driver ("\\.\KorrZtDrv"): the one-word
// exchange per control code, and the driver's fan-control capability, probed
// when the object is built.
#pragma once
#include "windows.h"

class CZoltKorrZtDrv {
 public:
  // Probes the driver anew; nothing is shared between objects.
  CZoltKorrZtDrv();
  virtual ~CZoltKorrZtDrv();

  // Sends one 4-byte input word; *output takes the answer only when exactly 4
  // bytes come back, else keeps what the caller put there. The result is that of
  // DeviceIoControl, so a success with a short answer is TRUE with *output
  // unchanged. FALSE when output is null or the device does not open.
  BOOL IoControl(DWORD code, DWORD input, DWORD* output) const;
  // The same, and *bytes takes the number of answer bytes (0 when the call
  // failed), for callers that must not act on a short answer.
  BOOL IoControl(DWORD code, DWORD input, DWORD* output, DWORD* bytes) const;

  // One request of any sizes: the device is opened for it and closed after.
  // The result is DeviceIoControl's; FALSE when the device does not open.
  static BOOL Exchange(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                       DWORD* bytesReturned);

  // The number of fan-control mode pairs the driver accepts before its first
  // refusal (0 to 4), each asked with the mode nibble of base in bits 16-19.
  DWORD CountOptiModes(DWORD base) const;

  DWORD IsSupported() const { return m_supported; }
  DWORD GetOptionFlag() const { return m_optionFlag; }
  DWORD GetOptiModeCount() const { return m_optiModeCount; }
  DWORD GetSecondOptionFlag() const { return m_secondOptionFlag; }

 private:
  void Probe();
  // Sets the mode count; false when the driver offers too few modes to use.
  bool ProbeOptiModes();

  DWORD m_supported = 0;
  DWORD m_optionFlag = 0;
  DWORD m_optiModeCount = 0;
  DWORD m_secondOptionFlag = 0;
};
