// The system's "rundll32.exe" in the system folder: it loads the library its
// argument names and calls the entry after the comma, as the product's
// processes use it (rundll32.exe "C:\path\LIB.DLL",Entry).
#pragma once

namespace notebook {

inline constexpr char16_t kRundll32Path[] = u"C:\\Windows\\System32\\rundll32.exe";

// Exit codes: 0 when the entry ran, 1 when the library or the entry could not be found.
void InstallRundll32();

}  // namespace notebook
