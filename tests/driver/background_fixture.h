// A stand-in for the maker's background library, as the driver tests' own
// fixture: its monitor export runs until a second call says "Stop".
#pragma once
#include <string>
#include <vector>

#include "windows.h"

namespace background_fixture {

inline constexpr char16_t kInstallDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLT";
inline constexpr char16_t kInstallPathKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";

struct MonitorCall {
  std::string command;
  DWORD threadId = 0;
  bool returned = false;
};

// Puts both background libraries (64- and 32-bit names) into the install
// directory; without the export they load but offer nothing.
void Install(bool withExport = true);
std::vector<MonitorCall> Calls();
// Waits until count calls have entered (false after a generous limit).
bool WaitForCalls(size_t count);

// Creates the file (and its folders) on the emulated drive.
void PutFile(std::u16string_view path);

}  // namespace background_fixture
