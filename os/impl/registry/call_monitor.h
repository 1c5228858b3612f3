// What tests see of registry calls: the log, and the failures they injected.
#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_log.h"
#include "emu/registry.h"
#include "registry/key_path.h"

namespace emu::registry_impl {

class CallMonitor {
 public:
  static CallMonitor& Instance();

  // The injected failure this call answers, if any; consumes one of a
  // counted failure. Key failures apply unless the call is a close.
  std::optional<LONG> InjectedFailure(std::string_view function, const std::optional<KeyPath>& key,
                                      bool keyFailuresApply);
  void Record(emu::registry::CallRecord record);

  void FailKey(KeyPath key, LONG code);
  void FailNextCalls(std::string function, unsigned count, LONG code, std::optional<KeyPath> key);
  void ClearFailures();
  std::vector<emu::registry::CallRecord> Log() const;
  void ClearLog();

 private:
  struct KeyFailure {
    KeyPath key;
    LONG code;
  };
  struct CallFailure {
    std::string function;
    unsigned remaining;
    LONG code;
    std::optional<KeyPath> key;
  };

  mutable std::mutex lock_;
  // Lets the common case, nothing injected, pass without taking the lock.
  std::atomic<bool> anyFailure_{false};
  std::vector<KeyFailure> keyFailures_;
  std::vector<CallFailure> callFailures_;
  // A long-running process calls the registry without end: the log keeps the
  // most recent calls only, and recording them serialises no caller.
  core::CallLog<emu::registry::CallRecord> log_{100000};
};

}  // namespace emu::registry_impl
