#include "sleep/CRapidResumeLogger.h"

#include <cstdio>
#include <cstring>

#include "control/RegistrySettings.h"
#include "sleep/RapidResumeKeys.h"

namespace {

constexpr SHORT kConsoleColumns = 150;
constexpr SHORT kConsoleRows = 100;
constexpr size_t kMaxLine = 254;

// The process has one console, so one lock for every logger guards its
// creation and keeps each line whole.
std::mutex& ConsoleLock() {
  static std::mutex lock;
  return lock;
}

// Under the console lock. Asking the platform rather than remembering a handle
// keeps the logger right when the console went away in between.
HANDLE ConsoleOutput() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE) return output;
  AllocConsole();
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return nullptr;
  SetConsoleScreenBufferSize(output, COORD{kConsoleColumns, kConsoleRows});
  return output;
}

}  // namespace

CRapidResumeLogger& CRapidResumeLogger::Instance() {
  static CRapidResumeLogger logger;
  return logger;
}

CRapidResumeLogger::CRapidResumeLogger()
    : m_debug(ReadUserOrMachineDword(kRapidResumeDebugKey, kRapidResumeDebugValue, 0)) {}

void CRapidResumeLogger::Write(LPCSTR text, int number, BOOL console) {
  if (m_debug != 1 || !console) return;
  std::lock_guard<std::mutex> guard(ConsoleLock());
  const HANDLE output = ConsoleOutput();
  if (output == nullptr) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char line[kMaxLine + 1] = {};
  const int length = std::snprintf(line, sizeof(line), "%02d-%02d-%04d  %02d:%02d:%02d   %s  %d\n", now.wMonth,
                                   now.wDay, now.wYear, now.wHour, now.wMinute, now.wSecond,
                                   text != nullptr ? text : "", number);
  if (length < 0) return;
  // A cut line still ends its line, so the next one starts on its own.
  if (static_cast<size_t>(length) > kMaxLine) line[kMaxLine - 1] = '\n';
  DWORD written = 0;
  WriteConsoleA(output, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}
