#include "sleep/CISSCLogger.h"

#include "platform/CEnvironmentsOfFilePath.h"

namespace {

// No "Global\" prefix: the processes of one session share the log's lock.
constexpr WCHAR kMutexName[] = u"034ECFC6-9D1C-43df-A95B-2F78D8DE260A_ISSC";
constexpr WCHAR kFileName[] = u"ISSC.log";

}  // namespace

CISSCLogger& CISSCLogger::GetInstance() {
  static CISSCLogger logger;
  return logger;
}

CISSCLogger::CISSCLogger() : m_mutex(CreateMutexW(nullptr, FALSE, kMutexName)) {
  // Without the folder the path would name the drive's root: no log then.
  const CString folder = CEnvironmentsOfFilePath::GetInstance().GetOutputPath();
  if (!folder.IsEmpty()) m_path.Format(u"%s\\%s", folder, kFileName);
}

CISSCLogger::~CISSCLogger() {
  if (m_mutex != nullptr) CloseHandle(m_mutex);
}

void CISSCLogger::LogText(const CString& text) {
  if (m_path.IsEmpty() || m_mutex == nullptr) return;
  // A peer that ended while writing abandoned the mutex; it is ours all the same.
  const DWORD waited = WaitForSingleObject(m_mutex, kMutexWaitMs);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;
  WriteLine(text);
  ReleaseMutex(m_mutex);
}

void CISSCLogger::WriteLine(const CString& text) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString stamp;
  stamp.Format(u"%04u/%02u/%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond);
  CString line;
  line.Format(u"%s: %s\n", stamp, text);
  if (!OpenLogFile()) return;
  try {
    m_file.WriteString(line);
  } catch (CFileException* error) {
    // A full or failing disk loses the line, as a file that does not open does.
    error->Delete();
  }
  m_file.Close();
}

BOOL CISSCLogger::OpenLogFile() {
  constexpr UINT kAppend = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::typeText;
  constexpr UINT kEmpty = CFile::modeCreate | CFile::modeReadWrite | CFile::typeText;
  if (!m_file.Open(m_path, kAppend)) return FALSE;
  try {
    if (m_file.SeekToEnd() > kMaxFileBytes) {
      m_file.Close();
      if (!m_file.Open(m_path, kEmpty)) return FALSE;
    }
    m_file.SeekToEnd();
  } catch (CFileException* error) {
    error->Delete();
    m_file.Close();
    return FALSE;
  }
  return TRUE;
}
