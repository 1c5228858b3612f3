#include "batterylife/CLkFnF5.h"

#include "batterylife/StartQuotedProgram.h"
#include "windows.h"

namespace {

constexpr WCHAR kInstallKey[] = u"SOFTWARE\\Tavrin\\Linkora\\Install";
constexpr WCHAR kToolFile[] = u"LkFnF5.exe";
constexpr DWORD kRunLimitMs = 10000;
constexpr DWORD kPathBufferBytes = 520;

// Only a full path ("C:\..." or "\\server\...") names the tool: a relative or
// empty one would be resolved against whatever folder the process runs in. No
// path holds a quotation mark, which would end the quoted path on the command line.
bool IsAbsolutePath(const CString& path) {
  const int n = path.GetLength();
  if (path.View().find(u'"') != std::u16string_view::npos) return false;
  if (n >= 3 && path[1] == u':' && path[2] == u'\\') {
    const WCHAR drive = path[0];
    return (drive >= u'A' && drive <= u'Z') || (drive >= u'a' && drive <= u'z');
  }
  return n >= 3 && path[0] == u'\\' && path[1] == u'\\';
}

CString ReadToolFolder() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS &&
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return CString();
  }
  WCHAR buffer[kPathBufferBytes / sizeof(WCHAR)] = {};
  DWORD type = 0;
  DWORD size = kPathBufferBytes;
  const LONG status = RegQueryValueExW(key, u"Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return CString();
  if (size == 0) return CString();
  if (size % sizeof(WCHAR) != 0 || buffer[size / sizeof(WCHAR) - 1] != 0) return CString();
  return CString(buffer);
}

}  // namespace

CLkFnF5* CLkFnF5::GetInstance() {
  static CLkFnF5 instance;
  return &instance;
}

CLkFnF5::CLkFnF5() {
  const CString folder = ReadToolFolder();
  if (IsAbsolutePath(folder)) m_path = folder + u"\\" + kToolFile;
}

CLkFnF5::~CLkFnF5() = default;

BOOL CLkFnF5::RunAndWait(LPCWSTR argument, DWORD& exitCode) const {
  if (m_path.IsEmpty()) return FALSE;
  PROCESS_INFORMATION process;
  if (!StartQuotedProgram(m_path, argument, process)) return FALSE;
  // A tool that hangs is left running; its answer no longer matters.
  const bool ended = WaitForSingleObject(process.hProcess, kRunLimitMs) == WAIT_OBJECT_0;
  const bool answered = ended && GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return answered ? TRUE : FALSE;
}

// The word is stored once, after the tool answered (0 when it did not): a
// reader beside a query never takes a cleared word for the radios' state.
BOOL CLkFnF5::QueryAllStatus() {
  DWORD exitCode = 0;
  const BOOL ran = RunAndWait(u"/GETALLSTAT", exitCode);
  m_status = ran ? exitCode : 0;
  m_statusAnswered = ran;
  m_statusValid = 1;
  return ran;
}

DWORD CLkFnF5::GetAllStatus() {
  if (m_statusValid == 0) QueryAllStatus();
  return m_status;
}

BOOL CLkFnF5::IsStatusAnswered() {
  if (m_statusValid == 0) QueryAllStatus();
  return m_statusAnswered;
}

BOOL CLkFnF5::Switch(DWORD on, LPCWSTR onArgument, LPCWSTR offArgument) {
  DWORD exitCode = 1;
  return RunAndWait(on == 1 ? onArgument : offArgument, exitCode) && exitCode == 0 ? TRUE : FALSE;
}

BOOL CLkFnF5::SetBluetooth(DWORD on) { return Switch(on, u"/BTON", u"/BTOFF"); }
BOOL CLkFnF5::SetWirelessLan(DWORD on) { return Switch(on, u"/WLON", u"/WLOFF"); }
BOOL CLkFnF5::SetWirelessWan(DWORD on) { return Switch(on, u"/WANON", u"/WANOFF"); }
BOOL CLkFnF5::SetUWB(DWORD on) { return Switch(on, u"/UWBON", u"/UWBOFF"); }
BOOL CLkFnF5::SetWiMax(DWORD on) { return Switch(on, u"/WIMAXON", u"/WIMAXOFF"); }
