#include "framework_threads.h"

#include "win_com.h"

namespace emu::umdf {

FrameworkThreads::FrameworkThreads(size_t count) {
  threads_.reserve(count);
  for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

FrameworkThreads::~FrameworkThreads() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void FrameworkThreads::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    work_.push_back(std::move(work));
  }
  changed_.notify_all();
}

void FrameworkThreads::WaitIdle() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return work_.empty() && running_ == 0; });
}

void FrameworkThreads::Run() {
  // A host's dispatch threads live in COM's multithreaded apartment, so a
  // request may reach COM servers (WMI) without initializing COM itself.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  RunUntilStopped();
  CoUninitialize();
}

void FrameworkThreads::RunUntilStopped() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return stopping_ || !work_.empty(); });
    if (work_.empty()) return;
    std::function<void()> work = std::move(work_.front());
    work_.pop_front();
    ++running_;
    guard.unlock();
    work();
    work = nullptr;
    guard.lock();
    --running_;
    changed_.notify_all();
  }
}

}  // namespace emu::umdf
