// The power-scheme library's test face: the catalog of subgroups and settings
// the operating system offers, readers and primers of a scheme's values,
// failure injection, the log of calls and the power capabilities record.
//
// The store is the registry as Windows keeps it: each scheme's own values
// under the scheme's key (emu/power.h), "<scheme>\<subgroup>\<setting>" with
// the DWORDs "ACSettingIndex" and "DCSettingIndex"; the catalog under
// kPowerSettingsKey, "<subgroup>\<setting>" with "PossibleValues\<n>" or
// "ValueMin"/"ValueMax"/"ValueIncrement"/"ValueUnits", and the defaults per
// scheme in "DefaultPowerSchemeValues\<scheme>". Key names are lower-case GUID
// texts without braces. Settings outside any subgroup live under
// NO_SUBGROUP_GUID's key. A scheme that holds no value of its own reads the
// default for that scheme, and a scheme without defaults of its own (one not
// shipped with the system) reads the balanced scheme's defaults.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win_guid.h"
#include "win_powrprof.h"
#include "win_types.h"

namespace emu::powrprof {

inline constexpr std::u16string_view kModuleName = u"POWRPROF.DLL";
inline constexpr std::u16string_view kPowerSettingsKey =
    u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Power\\PowerSettings";

// The vendor subgroups exist only where the vendors' drivers put them.
struct SettingCatalogOptions {
  bool intelGraphics = true;
  bool nvidiaGpu = true;
};
// Writes the catalog with its defaults for the three default schemes
// (call after emu::power::InstallDefaultSchemes).
void InstallSettingCatalog(const SettingCatalogOptions& options = {});

// Appends a choice to an index setting, as a driver's installer does; the
// index it got, or nullopt when the catalog has no such setting.
std::optional<ULONG> AddPossibleValue(const GUID& subgroup, const GUID& setting, std::u16string_view name,
                                      DWORD value);

// Full registry paths, for tests that edit the catalog or a scheme by hand.
std::u16string SubgroupKey(const GUID& subgroup);
std::u16string SettingKey(const GUID& subgroup, const GUID& setting);
std::u16string SchemeSettingKey(const GUID& scheme, const GUID& subgroup, const GUID& setting);

// A scheme's value as PowerReadACValueIndex/PowerReadDCValueIndex would read
// it (its own, else the default), without a log entry or injected failure;
// nullopt when the scheme or the setting does not exist.
enum class Line { Ac, Dc };
std::optional<DWORD> SchemeValue(Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting);
// Stores a scheme's own value, unchecked; false when the scheme does not exist.
bool SetSchemeValue(Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting, DWORD value);

// The library and its exports, through the loader.
void RemoveLibrary();
void RemoveExport(const std::string& exportName);

// The next `count` calls of an export ("PowerWriteACValueIndex") answer the
// code without doing anything.
void FailNextCalls(std::string_view function, unsigned count, DWORD code);
// A setting managed by policy: value writes are stored and then answer
// ERROR_ACCESS_DISABLED_BY_POLICY (the policy overrides the effective value,
// while the scheme keeps what the user wrote), and PowerSettingAccessCheck
// answers it too.
void SetPolicyManaged(const GUID& subgroup, const GUID& setting, bool managed = true);

// Every call of an export, in order. A GUID is absent when the caller passed a
// null pointer or the function takes none; value is the value written, the
// value read (on success), or the index asked for (enumeration, possible values).
struct CallRecord {
  std::string function;
  std::optional<GUID> scheme;
  std::optional<GUID> subgroup;
  std::optional<GUID> setting;
  std::optional<DWORD> value;
  DWORD result = 0;
};
std::vector<CallRecord> CallLog();
void ClearCallLog();

// What CallNtPowerInformation(SystemPowerCapabilities) answers; a notebook
// with lid, buttons, S3, S4, hibernation file, throttling and a battery by default.
SYSTEM_POWER_CAPABILITIES PowerCapabilities();
void SetPowerCapabilities(const SYSTEM_POWER_CAPABILITIES& capabilities);

}  // namespace emu::powrprof
