#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "files/drive_path.h"
#include "kernel/thread_object.h"
#include "kernel/thread_record.h"
#include "loader/module_table.h"
#include "process/process_object.h"
#include "process/process_table.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_process.h"
#include "win_string.h"

using emu::core::ObjectKind;
using emu::kernel::Dispatcher;
using emu::processes_impl::ProcessObject;
using emu::processes_impl::ProcessTable;

namespace {

constexpr ACCESS_MASK kThreadAllAccess = 0x1FFFFF;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The program part of a command line: the quoted text, or up to the first blank.
std::u16string FirstToken(std::u16string_view commandLine) {
  size_t start = 0;
  while (start < commandLine.size() && IsBlank(commandLine[start])) ++start;
  if (start < commandLine.size() && commandLine[start] == u'"') {
    const size_t close = commandLine.find(u'"', start + 1);
    return std::u16string(commandLine.substr(start + 1, close == std::u16string_view::npos ? close : close - start - 1));
  }
  size_t end = start;
  while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  return std::u16string(commandLine.substr(start, end - start));
}

bool HasExtension(std::u16string_view name) {
  const size_t dot = name.rfind(u'.');
  return dot != std::u16string_view::npos && name.find(u'\\', dot) == std::u16string_view::npos;
}

// The full path of a registered program, or empty.
std::u16string FindProgram(std::u16string name) {
  if (name.empty()) return {};
  if (!HasExtension(name)) name += u".exe";
  auto& table = ProcessTable::Instance();
  if (name.find(u'\\') != std::u16string::npos || name.find(u':') != std::u16string::npos) {
    const auto resolved = emu::files_impl::Resolve(name);
    return resolved.error == 0 && table.Find(resolved.full) ? resolved.full : std::u16string();
  }
  const std::u16string folders[] = {emu::loader_impl::ModuleTable::Instance().ApplicationDirectory(),
                                    emu::files_impl::CurrentDirectory(),
                                    std::u16string(emu::files_impl::kSystemDirectory),
                                    std::u16string(emu::files_impl::kWindowsDirectory)};
  for (const std::u16string& folder : folders) {
    std::u16string full = folder + u"\\" + name;
    if (table.Find(full)) return full;
  }
  return {};
}

void Fail(emu::processes::Launch launch, DWORD error) {
  launch.error = error;
  ProcessTable::Instance().Log(std::move(launch));
  SetLastError(error);
}

}  // namespace

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD dwCreationFlags, LPVOID, LPCWSTR, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  emu::processes::Launch launch;
  if (lpCommandLine != nullptr) launch.commandLine = lpCommandLine;
  if ((lpApplicationName == nullptr && lpCommandLine == nullptr) || lpStartupInfo == nullptr ||
      lpProcessInformation == nullptr || (dwCreationFlags & CREATE_SUSPENDED) != 0) {
    Fail(std::move(launch), ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  launch.program = FindProgram(lpApplicationName != nullptr ? std::u16string(lpApplicationName)
                                                            : FirstToken(launch.commandLine));
  auto& table = ProcessTable::Instance();
  const auto program = launch.program.empty() ? std::nullopt : table.Find(launch.program);
  if (!program) {
    launch.program.clear();
    Fail(std::move(launch), ERROR_FILE_NOT_FOUND);
    return FALSE;
  }

  const DWORD processId = emu::kernel::NewThreadId();
  const DWORD threadId = emu::kernel::NewThreadId();
  auto process = std::make_shared<ProcessObject>(processId);
  auto thread = std::make_shared<emu::kernel::ThreadObject>(threadId, 0);
  auto& handles = emu::core::HandleTable::Instance();
  HANDLE processHandle = handles.Add(process, PROCESS_ALL_ACCESS);
  HANDLE threadHandle = handles.Add(thread, kThreadAllAccess);
  // What the process's thread owns; released before the process counts as
  // ended, so that nothing of it outlives a reset that waited for the end.
  struct Job {
    std::shared_ptr<ProcessObject> process;
    std::shared_ptr<emu::kernel::ThreadObject> thread;
    std::function<DWORD(const std::u16string&)> run;
    std::u16string commandLine;
  };
  auto job = std::make_unique<Job>(Job{process, thread, program->run, launch.commandLine});
  table.Started();
  try {
    std::thread([owned = job.get()] {
      std::unique_ptr<Job> mine(owned);
      const DWORD exitCode = mine->run(mine->commandLine);
      auto& d = Dispatcher::Instance();
      {
        auto held = d.Lock();
        mine->process->MarkEnded(exitCode);
        mine->thread->MarkEnded(exitCode);
      }
      d.WakeAll();
      mine.reset();
      ProcessTable::Instance().Ended();
    }).detach();
    job.release();
  } catch (const std::system_error&) {
    table.Ended();
    handles.Close(processHandle);
    handles.Close(threadHandle);
    Fail(std::move(launch), ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  table.Log(std::move(launch));
  *lpProcessInformation = PROCESS_INFORMATION{processHandle, threadHandle, processId, threadId};
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto p = emu::core::HandleTable::Instance().GetAs<ProcessObject>(hProcess, ObjectKind::Process);
  if (!p || !lpExitCode) {
    SetLastError(p ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto held = Dispatcher::Instance().Lock();
  *lpExitCode = p->ended() ? p->exitCode() : STILL_ACTIVE;
  return TRUE;
}

DWORD GetProcessId(HANDLE Process) {
  auto p = emu::core::HandleTable::Instance().GetAs<ProcessObject>(Process, ObjectKind::Process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return p->id();
}
