// The lid-close beep outside the firmware: whether the kernel power driver's
// machine key says the notebook can beep ("CapaLidBeep" of
// HKLM "SOFTWARE\KORR\KORRZT", native view), and the beep state last written
// to "Lidbeep.ini" ([LidCloseBeep] Status) in the install directory.
#pragma once
#include <optional>
#include <string>

#include "win_types.h"

namespace notebook {

inline constexpr char16_t kLidBeepKey[] = u"SOFTWARE\\KORR\\KORRZT";
inline constexpr char16_t kLidBeepIniFile[] = u"Lidbeep.ini";

struct LidBeepConfig {
  // Absent: the value is not written.
  std::optional<DWORD> capaLidBeep = 1;
  // Absent: there is no file.
  std::optional<int> iniStatus = 1;
};

// Writes the value and the file. Both are machine data that a saved machine
// brings back, so a loaded machine does not install them again.
void InstallLidBeep(const LidBeepConfig& config, const std::u16string& installDir);

std::u16string LidBeepIniPath(const std::u16string& installDir);
// Rewrites the file with the status, as the tool that keeps it does.
bool WriteLidBeepIni(const std::u16string& installDir, int status);

}  // namespace notebook
