// The registered programs, the processes started from them and the log of starts.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "emu/processes.h"

namespace emu::processes_impl {

class ProcessTable {
 public:
  static ProcessTable& Instance();

  void Register(processes::Program program);
  void Remove(std::u16string_view path);
  // The program registered at the full path.
  std::optional<processes::Program> Find(std::u16string_view path) const;

  void Log(processes::Launch launch);
  std::vector<processes::Launch> Launches() const;

  // Counts a process as running until Ended.
  void Started();
  void Ended();
  bool WaitForAllEnded(DWORD timeoutMs);

  // Waits for the running processes, then forgets programs and starts.
  void Reset();

 private:
  mutable std::mutex lock_;
  std::condition_variable ended_;
  std::vector<processes::Program> programs_;
  std::vector<processes::Launch> launches_;
  size_t running_ = 0;
};

}  // namespace emu::processes_impl
