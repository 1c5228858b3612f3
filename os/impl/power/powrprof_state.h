// What the power-scheme library's exports share with its test face: injected
// failures, policy-managed settings, the call log and the capabilities record.
#pragma once
#include <optional>
#include <string_view>

#include "emu/powrprof.h"

namespace emu::powrprof_impl {

bool IsPolicyManaged(const GUID& subgroup, const GUID& setting);
bool IsPolicyManagedAnywhere(const GUID& setting);
SYSTEM_POWER_CAPABILITIES Capabilities();

// One export's call: checks for an injected result and logs the call once it
// is done. The GUID pointers are copied, so a null pointer logs as absent.
class CallScope {
 public:
  CallScope(std::string_view function, const GUID* scheme, const GUID* subgroup, const GUID* setting);
  // The injected result of this call, when the face asked for one.
  std::optional<DWORD> Injected();
  void SetValue(DWORD value) { record_.value = value; }
  DWORD Done(DWORD result);

 private:
  powrprof::CallRecord record_;
};

}  // namespace emu::powrprof_impl
