// The processor-speed library of the chipset maker ("PRPCUI.DLL") and the
// per-index speed states it keeps in the machine's registry, one nibble each.
#pragma once
#include "platform/CZoltExtDll.h"

class CZoltExtDllGSV : public CZoltExtDll {
 public:
  // How a nibble holds a state: not at all, in bit 0, or in bits 0-1.
  enum Mode : DWORD { kUnavailable = 0, kOneBit = 1, kTwoBits = 2 };

  CZoltExtDllGSV();

  DWORD GetMode() const { return m_mode; }

  // State 1 to 4 of the index, 0 when unavailable.
  DWORD GetCPUSpeedState(UINT index);
  // 1 on success, 0 on failure.
  DWORD SetCPUSpeedState(UINT index, INT state);
  // stateIndex1 goes into nibble 1, stateIndex0 into nibble 0, in one write.
  DWORD SetCPUSpeedStates(INT stateIndex1, INT stateIndex0);

 private:
  // One read and one write of the preferences: the cleared bits, then the
  // set ones; then the library is told.
  DWORD WritePrefs(DWORD clearBits, DWORD setBits);
  // The bits of one nibble that hold a state, and a state's value in them.
  DWORD StateMask() const;
  DWORD BitsOfState(INT state) const;

  DWORD m_mode = kUnavailable;
};
