// The power information call, and the exports of the system module.
#include <cstring>
#include <map>
#include <string>

#include "emu/loader.h"
#include "powrprof_state.h"
#include "win_powrprof.h"

// Answers a single level, the system's power capabilities, and ignores the input buffer and its
// length. The result is an NTSTATUS and not a Win32 error code as in the other power functions,
// hence the casts around Done, which works in DWORDs.
NTSTATUS WINAPI CallNtPowerInformation(POWER_INFORMATION_LEVEL InformationLevel, PVOID, ULONG, PVOID OutputBuffer,
                                       ULONG OutputBufferLength) {
  emu::powrprof_impl::CallScope call("CallNtPowerInformation", nullptr, nullptr, nullptr);
  // Set before the check for an injected result, so the level is passed on for calls that end
  // there too.
  call.SetValue(static_cast<DWORD>(InformationLevel));
  if (auto injected = call.Injected()) return static_cast<NTSTATUS>(call.Done(*injected));
  if (InformationLevel != SystemPowerCapabilities)
    return static_cast<NTSTATUS>(call.Done(static_cast<DWORD>(STATUS_INVALID_PARAMETER)));
  const SYSTEM_POWER_CAPABILITIES capabilities = emu::powrprof_impl::Capabilities();
  // A missing buffer gets the same answer as a short one, and nothing is written in either case. A
  // larger buffer is accepted; only the size of the structure is filled.
  if (!OutputBuffer || OutputBufferLength < sizeof capabilities)
    return static_cast<NTSTATUS>(call.Done(static_cast<DWORD>(STATUS_BUFFER_TOO_SMALL)));
  std::memcpy(OutputBuffer, &capabilities, sizeof capabilities);
  return static_cast<NTSTATUS>(call.Done(static_cast<DWORD>(STATUS_SUCCESS)));
}

namespace {

// Takes a function of any signature, so that they all fit into one map of plain pointers. A caller
// must cast back to the exact type before calling.
template <typename F>
void* Export(F* function) {
  return reinterpret_cast<void*>(function);
}

// Runs during static initialization, for its side effect. A new function must be added to this
// list before it can be found by name among the module's exports.
const bool registered = [] {
  emu::loader::RegisterSystemModule(
      u"POWRPROF.DLL",
      {
          {"PowerReadSettingAttributes", Export(&PowerReadSettingAttributes)},
          {"PowerSettingAccessCheck", Export(&PowerSettingAccessCheck)},
          {"PowerReadFriendlyName", Export(&PowerReadFriendlyName)},
          {"PowerWriteFriendlyName", Export(&PowerWriteFriendlyName)},
          {"PowerReadDescription", Export(&PowerReadDescription)},
          {"PowerWriteDescription", Export(&PowerWriteDescription)},
          {"PowerReadACValueIndex", Export(&PowerReadACValueIndex)},
          {"PowerReadDCValueIndex", Export(&PowerReadDCValueIndex)},
          {"PowerWriteACValueIndex", Export(&PowerWriteACValueIndex)},
          {"PowerWriteDCValueIndex", Export(&PowerWriteDCValueIndex)},
          {"PowerReadPossibleFriendlyName", Export(&PowerReadPossibleFriendlyName)},
          {"PowerReadPossibleValue", Export(&PowerReadPossibleValue)},
          {"PowerReadValueMax", Export(&PowerReadValueMax)},
          {"PowerReadValueMin", Export(&PowerReadValueMin)},
          {"PowerReadValueIncrement", Export(&PowerReadValueIncrement)},
          {"PowerReadValueUnitsSpecifier", Export(&PowerReadValueUnitsSpecifier)},
          {"PowerGetActiveScheme", Export(&PowerGetActiveScheme)},
          {"PowerSetActiveScheme", Export(&PowerSetActiveScheme)},
          {"PowerEnumerate", Export(&PowerEnumerate)},
          {"PowerDuplicateScheme", Export(&PowerDuplicateScheme)},
          {"PowerDeleteScheme", Export(&PowerDeleteScheme)},
          {"CallNtPowerInformation", Export(&CallNtPowerInformation)},
      });
  return true;
}();

}  // namespace
