// The part of the battery text that belongs to one battery: its name, charge
// level, state and label pieces, and the warnings its conditions call for.
// Built for one request.
#pragma once
#include "afx.h"
#include "battery/BatteryRecords.h"

class CZoltBattery;
class CZoltBatteryTotal;

inline constexpr WCHAR kParagraphJoiner[] = u"\r\n\r\n";

class CBatteryInfoRecord {
 public:
  // index 1 or 2: that battery of the combined battery (not owned).
  CBatteryInfoRecord(int index, CZoltBatteryTotal* total);

  // Recomputes the pieces from the battery as the last update left it; the
  // caller holds the combined battery's lock. twoPresent: both batteries are
  // present, so each piece names its battery.
  void Refresh(bool twoPresent);

  // The paragraph of warning step 1 to 9 (each ends with the joiner), or empty
  // when the battery's condition does not call for it.
  CString FormatWarning(int step) const;
  // The state piece + joiner for a replaceable battery under full charge control.
  CString GetReplaceableStatePiece() const;
  // The percent piece + joiner when the battery's level is low.
  CString GetLowPercentPiece() const;
  // The label piece + joiner for a battery under full charge control that asks for a label.
  CString GetLabelPiece() const;

  int GetIndex() const { return m_index; }
  const CString& GetNamePiece() const { return m_name; }
  bool IsTwoPresent() const { return m_twoPresent; }
  // Condition flag 1 with the status level at +289 nonzero.
  bool HasFlaggedLevel() const;

 private:
  bool HasFullChargeControl() const;
  bool IsInstalled() const;
  DWORD Flag(int number) const;

  int m_index;
  CZoltBattery* m_battery;
  CZoltBatteryTotal* m_total;
  bool m_twoPresent = false;
  battery::StatusRecord m_status;
  CString m_name;
  CString m_percent;
  CString m_state;
  CString m_label;
};
