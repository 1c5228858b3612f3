// The kernel driver's fan-control mode of a scheme: per power source a pair
// of fields chosen by the mode and the processor-speed state, in the driver's
// fan-control word. The value 100 stands for mode 2 with the thermal
// library's advanced feature on.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseOptiScheme : public CZoltPSExtItem {
 public:
  static constexpr INT kAdvancedThermal = 100;

  // speedItem: the controller's processor-speed item, borrowed (it may be a plain item).
  explicit CZoltPseOptiScheme(CZoltPSExtItem* speedItem);

  // The driver's number of accepted fan-control modes: 2 selects the two-mode table.
  DWORD IsSupported() override;
  DWORD Apply(INT acValue, INT dcValue) override;
  // The first mode whose pair the driver's word shows; 0 when none does.
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT value) override;
  DWORD ApplyScheme(UINT scheme, BOOL check) override;
  DWORD ApplySchemeNow(UINT scheme) override;

  // Switches the thermal library's advanced feature on for 100, off otherwise.
  DWORD SetAdvancedKVR(INT value);

  // The pair byte (second field x 16 + first field) of a value at a
  // processor-speed state; false for a mode or state outside the table.
  static bool PairByte(DWORD modeCount, INT value, DWORD state, BYTE* pair);

 private:
  // The processor-speed item's state for the power source, 0 taken as 1.
  DWORD SpeedState(BOOL isAC);
  // The word to write: the two pair bytes in the low 16 bits, bits 16 and 18
  // from the speed flags, the rest 0; false when either value has no pair.
  bool ComposeWord(INT acValue, INT dcValue, DWORD* word);
  // Bits 16 and 18 of the word from the speed flags, when the driver answers them.
  DWORD WithSpeedFlags(DWORD word) const;
  // The driver's fan-control word; FALSE unless a whole word came back.
  BOOL ReadWord(DWORD* word) const;
  BOOL WriteWord(DWORD word) const;

  CZoltPSExtItem* m_speedItem;
  INT m_lastSeen = 0;
};
