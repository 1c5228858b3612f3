// A thread of the test face's own that waits for and releases objects, so
// that what it takes belongs to no thread of the process.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>

#include "kernel/dispatcher.h"

namespace emu::kernel {

class FaceHolder {
 public:
  FaceHolder();
  // Ends the thread without releasing anything it holds.
  ~FaceHolder();

  DWORD Wait(std::shared_ptr<Waitable> object, DWORD timeoutMs);
  bool ReleaseMutex(const std::shared_ptr<core::KernelObject>& object);

 private:
  // Runs job on the holder's thread and waits for it.
  void RunOnThread(const std::function<void()>& job);
  void Loop();

  std::mutex lock_;
  std::condition_variable changed_;
  std::queue<std::function<void()>> jobs_;
  bool ending_ = false;
  // What the thread holds stays alive while it holds it.
  std::vector<std::shared_ptr<Waitable>> held_;
  std::thread thread_;
};

}  // namespace emu::kernel
