// The operating system's power-scheme store: the registry key Windows keeps
// its schemes under, with a subkey per scheme named by the scheme's GUID text
// and the active scheme in "ActivePowerScheme".
#pragma once
#include <string_view>

namespace emu::power {

inline constexpr std::u16string_view kPowerSchemesKey =
    u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Power\\User\\PowerSchemes";

inline constexpr std::u16string_view kBalancedScheme = u"381b4222-f694-41f0-9685-ff5bb260df2e";
inline constexpr std::u16string_view kPowerSaverScheme = u"a1841308-3541-4fab-bc81-f71556f20b4a";
inline constexpr std::u16string_view kHighPerformanceScheme = u"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";

// The three schemes every installation has, balanced active.
void InstallDefaultSchemes();

// The GUID text may be braced and in either case; the key is named in lower
// case without braces, as Windows names it. False for a text that is no GUID.
bool AddScheme(std::u16string_view guidText, std::u16string_view friendlyName, std::u16string_view description);
// Removes the scheme's key with everything below it; false when there was none.
bool RemoveScheme(std::u16string_view guidText);
// False for a text that is no GUID. The scheme need not exist, as after a
// scheme was deleted behind the store's back.
bool SetActiveScheme(std::u16string_view guidText);

}  // namespace emu::power
