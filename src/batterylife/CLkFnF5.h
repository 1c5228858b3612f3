// The radio maker's command-line tool "LkFnF5.exe": "/GETALLSTAT" answers the
// state of every radio as its exit code, the other arguments switch one radio
// each. One instance per process; the tool is looked up once, at construction,
// and every run is waited for at most 10 seconds.
//
// Status word: Bluetooth on 0x1 (0xFE: cannot be switched), wireless LAN
// 0x100 (0xFE00), wireless WAN 0x10000 (0xFE0000), UWB 0x4000000
// (0x18000000), WiMAX 0x20000000 (0x40000000).
//
// No lock: the status word is written only by QueryAllStatus, which the
// battery-life switch runs from one request at a time; a request that reads
// the status meanwhile sees the last query's or the next one's.
#pragma once
#include <atomic>

#include "afx.h"

class CLkFnF5 {
 public:
  static CLkFnF5* GetInstance();

  // Looks the tool up in the registry; public so that a test can see a
  // changed installation without reloading the module.
  CLkFnF5();
  virtual ~CLkFnF5();
  CLkFnF5(const CLkFnF5&) = delete;
  CLkFnF5& operator=(const CLkFnF5&) = delete;

  // Empty when the tool is not installed.
  const CString& GetPath() const { return m_path; }

  // Runs "/GETALLSTAT"; TRUE when it finished in time. The status word is 0
  // after a run that did not finish.
  BOOL QueryAllStatus();
  // The status word, querying first when no query has run yet.
  DWORD GetAllStatus();
  // Whether the last query finished in time, querying first when none has
  // run: a status word of 0 from a query that failed says nothing of the radios.
  BOOL IsStatusAnswered();

  // 1 switches the radio on, any other value off. TRUE when the tool finished
  // in time with exit code 0.
  BOOL SetBluetooth(DWORD on);
  BOOL SetWirelessLan(DWORD on);
  BOOL SetWirelessWan(DWORD on);
  BOOL SetUWB(DWORD on);
  BOOL SetWiMax(DWORD on);

 private:
  BOOL Switch(DWORD on, LPCWSTR onArgument, LPCWSTR offArgument);
  BOOL RunAndWait(LPCWSTR argument, DWORD& exitCode) const;

  std::atomic<DWORD> m_status{0};
  CString m_path;
  std::atomic<DWORD> m_statusValid{0};
  std::atomic<BOOL> m_statusAnswered{FALSE};
};
