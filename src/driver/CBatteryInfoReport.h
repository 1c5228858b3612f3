// The battery text for a person: warnings, charge level, charging state,
// charge-threshold notes and the background process's state, one paragraph
// after another, composed afresh for each request from the batteries, the
// background window's words and the language library's strings.
#pragma once
#include "afx.h"
#include "driver/CBatteryInfoRecord.h"

class CZoltBatteryTotal;

class CBatteryInfoReport {
 public:
  // Updates the combined battery and composes the text. nls: answer the
  // sample text of every battery string instead.
  CBatteryInfoReport(CZoltBatteryTotal* total, BOOL nls);

  void Update();
  void Refresh();
  CString GetText() const;

  CString FormatWarnings() const;
  CString FormatThresholdPieces() const;
  static CString FormatChargeStopLine(const CBatteryInfoRecord& record, DWORD word0);
  static CString FormatSummaryLine(const CBatteryInfoRecord& record, DWORD word0, DWORD word16);
  static CString FormatMonitorStateLine(const CBatteryInfoRecord& record);
  CString FormatHeader() const;

 private:
  void Compose();

  CZoltBatteryTotal* m_total;  // not owned
  BOOL m_nls;
  CBatteryInfoRecord m_records[2];
  CString m_text;
};

// The summary of a battery's charge-threshold window words, without joiner;
// empty for a kind that has none.
CString FormatSummaryValue(DWORD kind, DWORD a, DWORD b);

// Every battery string with sample values, one a line; built once per process,
// also under parallel first calls.
const CString& BuildNlsSampleText();
