#include "process/process_table.h"

#include <algorithm>
#include <chrono>

#include "emu/machine.h"
#include "win_string.h"

namespace emu::processes_impl {
namespace {

bool SamePath(std::u16string_view a, std::u16string_view b) { return CompareNoCase(a, b) == 0; }

// Before every other area: a program still running may reach any of them.
[[maybe_unused]] const bool g_registered = [] {
  RegisterArea({.name = "processes", .rank = -10, .reset = [] { ProcessTable::Instance().Reset(); }});
  return true;
}();

}  // namespace

ProcessTable& ProcessTable::Instance() {
  // Never destroyed: a program thread may still end after the process's static destructors.
  static ProcessTable& table = *new ProcessTable;
  return table;
}

void ProcessTable::Register(processes::Program program) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(programs_, [&](const processes::Program& p) { return SamePath(p.path, program.path); });
  programs_.push_back(std::move(program));
}

void ProcessTable::Remove(std::u16string_view path) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(programs_, [&](const processes::Program& p) { return SamePath(p.path, path); });
}

std::optional<processes::Program> ProcessTable::Find(std::u16string_view path) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const processes::Program& p : programs_) {
    if (SamePath(p.path, path)) return p;
  }
  return std::nullopt;
}

void ProcessTable::Log(processes::Launch launch) {
  std::lock_guard<std::mutex> guard(lock_);
  launches_.push_back(std::move(launch));
}

std::vector<processes::Launch> ProcessTable::Launches() const {
  std::lock_guard<std::mutex> guard(lock_);
  return launches_;
}

void ProcessTable::Started() {
  std::lock_guard<std::mutex> guard(lock_);
  ++running_;
}

// Notifies under the lock: a waiter that sees the count reach 0 may go on to
// destroy the table (at the process's exit), so nothing may touch it after.
void ProcessTable::Ended() {
  std::lock_guard<std::mutex> guard(lock_);
  --running_;
  ended_.notify_all();
}

bool ProcessTable::WaitForAllEnded(DWORD timeoutMs) {
  std::unique_lock<std::mutex> held(lock_);
  return ended_.wait_for(held, std::chrono::milliseconds(timeoutMs), [this] { return running_ == 0; });
}

void ProcessTable::Reset() {
  std::unique_lock<std::mutex> held(lock_);
  ended_.wait(held, [this] { return running_ == 0; });
  programs_.clear();
  launches_.clear();
}

}  // namespace emu::processes_impl

namespace emu::processes {

void RegisterProgram(Program program) { processes_impl::ProcessTable::Instance().Register(std::move(program)); }
void RemoveProgram(std::u16string_view path) { processes_impl::ProcessTable::Instance().Remove(path); }
std::vector<Launch> LaunchLog() { return processes_impl::ProcessTable::Instance().Launches(); }
bool WaitForAllEnded(DWORD timeoutMs) { return processes_impl::ProcessTable::Instance().WaitForAllEnded(timeoutMs); }

}  // namespace emu::processes
