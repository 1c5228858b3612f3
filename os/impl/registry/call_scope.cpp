#include "registry/call_scope.h"

#include "registry/call_monitor.h"

namespace emu::registry_impl {

void CallScope::SetKey(const KeyPath& key) {
  key_ = key;
  keyText_ = FormatPath(key);
}

std::optional<LONG> CallScope::Injected(bool keyFailuresApply) {
  return CallMonitor::Instance().InjectedFailure(function_, key_, keyFailuresApply);
}

LONG CallScope::Done(LONG result) {
  CallMonitor::Instance().Record(
      emu::registry::CallRecord{function_, std::move(keyText_), std::move(valueName_), result});
  return result;
}

}  // namespace emu::registry_impl
