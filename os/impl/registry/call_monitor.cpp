#include "registry/call_monitor.h"

namespace emu::registry_impl {

CallMonitor& CallMonitor::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static CallMonitor& monitor = *new CallMonitor;
  return monitor;
}

std::optional<LONG> CallMonitor::InjectedFailure(std::string_view function, const std::optional<KeyPath>& key,
                                                 bool keyFailuresApply) {
  if (!anyFailure_.load(std::memory_order_acquire)) return std::nullopt;
  std::lock_guard g(lock_);
  for (auto& f : callFailures_) {
    if (f.remaining == 0 || f.function != function) continue;
    if (f.key && !(key && SamePath(*f.key, *key))) continue;
    --f.remaining;
    return f.code;
  }
  if (keyFailuresApply && key)
    for (const auto& f : keyFailures_)
      if (SamePath(f.key, *key)) return f.code;
  return std::nullopt;
}

void CallMonitor::Record(emu::registry::CallRecord record) { log_.Append(std::move(record)); }

void CallMonitor::FailKey(KeyPath key, LONG code) {
  std::lock_guard g(lock_);
  keyFailures_.push_back(KeyFailure{std::move(key), code});
  anyFailure_.store(true, std::memory_order_release);
}

void CallMonitor::FailNextCalls(std::string function, unsigned count, LONG code, std::optional<KeyPath> key) {
  std::lock_guard g(lock_);
  callFailures_.push_back(CallFailure{std::move(function), count, code, std::move(key)});
  anyFailure_.store(true, std::memory_order_release);
}

void CallMonitor::ClearFailures() {
  std::lock_guard g(lock_);
  keyFailures_.clear();
  callFailures_.clear();
  anyFailure_.store(false, std::memory_order_release);
}

std::vector<emu::registry::CallRecord> CallMonitor::Log() const { return log_.Read(); }

void CallMonitor::ClearLog() { log_.Clear(); }

}  // namespace emu::registry_impl
