#include "powrprof_state.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "emu/loader.h"
#include "emu/machine.h"

namespace emu::powrprof_impl {
namespace {

SYSTEM_POWER_CAPABILITIES DefaultCapabilities() {
  SYSTEM_POWER_CAPABILITIES c{};
  c.PowerButtonPresent = TRUE;
  c.SleepButtonPresent = TRUE;
  c.LidPresent = TRUE;
  c.SystemS3 = TRUE;
  c.SystemS4 = TRUE;
  c.SystemS5 = TRUE;
  c.HiberFilePresent = TRUE;
  c.VideoDimPresent = TRUE;
  c.ThermalControl = TRUE;
  c.ProcessorThrottle = TRUE;
  c.ProcessorMinThrottle = 5;
  c.ProcessorMaxThrottle = 100;
  c.FastSystemS4 = TRUE;
  c.Hiberboot = TRUE;
  c.WakeAlarmPresent = TRUE;
  c.DiskSpinDown = TRUE;
  c.SystemBatteriesPresent = TRUE;
  c.BatteryScale[0] = {1, 0xFFFFFFFF};
  c.AcOnLineWake = PowerSystemUnspecified;
  c.SoftLidWake = PowerSystemSleeping3;
  c.RtcWake = PowerSystemSleeping3;
  c.MinDeviceWakeState = PowerSystemSleeping3;
  c.DefaultLowLatencyWake = PowerSystemUnspecified;
  return c;
}

struct State {
  std::mutex lock;
  std::map<std::string, std::pair<unsigned, DWORD>, std::less<>> injected;
  std::set<std::pair<GUID, GUID>> policyManaged;
  std::vector<powrprof::CallRecord> log;
  SYSTEM_POWER_CAPABILITIES capabilities = DefaultCapabilities();
};

State& TheState() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static State& state = *new State;
  return state;
}

const bool registered = [] {
  emu::RegisterArea({.name = "powrprof", .rank = 40, .reset = [] {
                       State& s = TheState();
                       std::lock_guard g(s.lock);
                       s.injected.clear();
                       s.policyManaged.clear();
                       s.log.clear();
                       s.capabilities = DefaultCapabilities();
                     }});
  return true;
}();

}  // namespace

bool IsPolicyManaged(const GUID& subgroup, const GUID& setting) {
  State& s = TheState();
  std::lock_guard g(s.lock);
  return s.policyManaged.count({subgroup, setting}) != 0;
}

bool IsPolicyManagedAnywhere(const GUID& setting) {
  State& s = TheState();
  std::lock_guard g(s.lock);
  for (const auto& managed : s.policyManaged)
    if (managed.second == setting) return true;
  return false;
}

SYSTEM_POWER_CAPABILITIES Capabilities() {
  State& s = TheState();
  std::lock_guard g(s.lock);
  return s.capabilities;
}

CallScope::CallScope(std::string_view function, const GUID* scheme, const GUID* subgroup, const GUID* setting) {
  record_.function = std::string(function);
  if (scheme) record_.scheme = *scheme;
  if (subgroup) record_.subgroup = *subgroup;
  if (setting) record_.setting = *setting;
}

std::optional<DWORD> CallScope::Injected() {
  State& s = TheState();
  std::lock_guard g(s.lock);
  auto it = s.injected.find(record_.function);
  if (it == s.injected.end()) return std::nullopt;
  const DWORD code = it->second.second;
  if (--it->second.first == 0) s.injected.erase(it);
  return code;
}

DWORD CallScope::Done(DWORD result) {
  record_.result = result;
  State& s = TheState();
  std::lock_guard g(s.lock);
  s.log.push_back(record_);
  return result;
}

}  // namespace emu::powrprof_impl

namespace emu::powrprof {

using powrprof_impl::TheState;

void RemoveLibrary() { loader::RemoveSystemModule(std::u16string(kModuleName)); }

void RemoveExport(const std::string& exportName) { loader::RemoveExport(std::u16string(kModuleName), exportName); }

void FailNextCalls(std::string_view function, unsigned count, DWORD code) {
  auto& s = TheState();
  std::lock_guard g(s.lock);
  if (count == 0)
    s.injected.erase(std::string(function));
  else
    s.injected[std::string(function)] = {count, code};
}

void SetPolicyManaged(const GUID& subgroup, const GUID& setting, bool managed) {
  auto& s = TheState();
  std::lock_guard g(s.lock);
  if (managed)
    s.policyManaged.insert({subgroup, setting});
  else
    s.policyManaged.erase({subgroup, setting});
}

std::vector<CallRecord> CallLog() {
  auto& s = TheState();
  std::lock_guard g(s.lock);
  return s.log;
}

void ClearCallLog() {
  auto& s = TheState();
  std::lock_guard g(s.lock);
  s.log.clear();
}

SYSTEM_POWER_CAPABILITIES PowerCapabilities() { return powrprof_impl::Capabilities(); }

void SetPowerCapabilities(const SYSTEM_POWER_CAPABILITIES& capabilities) {
  auto& s = TheState();
  std::lock_guard g(s.lock);
  s.capabilities = capabilities;
}

}  // namespace emu::powrprof
