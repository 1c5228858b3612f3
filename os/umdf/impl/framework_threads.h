// The host's framework threads: a fixed pool that runs queued work in
// parallel, as the framework's worker threads call a parallel queue.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace emu::umdf {

class FrameworkThreads {
 public:
  explicit FrameworkThreads(size_t count);
  // Runs what was queued, then joins the threads.
  ~FrameworkThreads();
  FrameworkThreads(const FrameworkThreads&) = delete;
  FrameworkThreads& operator=(const FrameworkThreads&) = delete;

  void Post(std::function<void()> work);
  // Waits until nothing is queued or running.
  void WaitIdle();

 private:
  void Run();
  void RunUntilStopped();

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> work_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

inline constexpr size_t kFrameworkThreadCount = 8;

}  // namespace emu::umdf
