// zoltctl's look at the operating system's power schemes, through the
// power-scheme library as any program on the machine would use it.
#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "win_guid.h"

namespace zoltctl {

// A scheme or setting named on the command line: a GUID with or without braces.
std::optional<GUID> ParseGuidText(const std::string& text);

void ListSchemes(std::ostream& out);
// Every subgroup and setting of the scheme (the active one when none is named),
// AC and DC, with the possible value's name or the value's units.
void ShowScheme(std::ostream& out, const std::optional<GUID>& scheme);
// Writes the setting's AC or DC value in the scheme; throws std::runtime_error
// with the library's error when it refuses.
void SetSchemeValue(const std::optional<GUID>& scheme, const GUID& setting, bool ac, DWORD value);

}  // namespace zoltctl
