// The process's one console: opened, written, sized and freed.
#include "console/console_state.h"
#include "win_console.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_registry.h"

using emu::console::ConsoleOutput;
using emu::console::State;
using emu::console::TheState;

namespace {

constexpr SHORT kMaxBufferSide = 32766;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Under the state's lock: whether the handle is the present console's output.
bool IsConsoleOutput(const State& s, HANDLE h) {
  return s.outputObject != nullptr &&
         emu::core::HandleTable::Instance().Get(h) == std::static_pointer_cast<emu::core::KernelObject>(s.outputObject);
}

}  // namespace

BOOL AllocConsole() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  ++s.allocCalls;
  if (s.outputObject != nullptr) return Fail(ERROR_ACCESS_DENIED);
  s.outputObject = std::make_shared<ConsoleOutput>();
  s.output = emu::core::HandleTable::Instance().Add(s.outputObject, GENERIC_READ | GENERIC_WRITE);
  s.bufferSize = COORD{80, 300};
  return TRUE;
}

BOOL FreeConsole() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  if (s.outputObject == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  emu::core::HandleTable::Instance().Close(s.output);
  s.output = nullptr;
  s.outputObject.reset();
  return TRUE;
}

HANDLE GetStdHandle(DWORD nStdHandle) {
  if (nStdHandle == STD_INPUT_HANDLE) return nullptr;
  if (nStdHandle != STD_OUTPUT_HANDLE && nStdHandle != STD_ERROR_HANDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.output;
}

BOOL SetConsoleScreenBufferSize(HANDLE hConsoleOutput, COORD dwSize) {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  if (!IsConsoleOutput(s, hConsoleOutput)) return Fail(ERROR_INVALID_HANDLE);
  if (dwSize.X < 1 || dwSize.Y < 1 || dwSize.X > kMaxBufferSide || dwSize.Y > kMaxBufferSide) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  s.bufferSize = dwSize;
  return TRUE;
}

BOOL WriteConsoleA(HANDLE hConsoleOutput, const void* lpBuffer, DWORD nNumberOfCharsToWrite,
                   LPDWORD lpNumberOfCharsWritten, LPVOID) {
  if (lpNumberOfCharsWritten != nullptr) *lpNumberOfCharsWritten = 0;
  if (lpBuffer == nullptr && nNumberOfCharsToWrite != 0) return Fail(ERROR_INVALID_PARAMETER);
  State& s = TheState();
  std::lock_guard guard(s.lock);
  if (!IsConsoleOutput(s, hConsoleOutput)) return Fail(ERROR_INVALID_HANDLE);
  s.text.append(static_cast<const char*>(lpBuffer), nNumberOfCharsToWrite);
  if (lpNumberOfCharsWritten != nullptr) *lpNumberOfCharsWritten = nNumberOfCharsToWrite;
  return TRUE;
}
