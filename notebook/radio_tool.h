// The radio maker's tool "LkFnF5.exe": "/GETALLSTAT" answers the state of
// every radio as its exit code; "/BTON", "/WLOFF" and the like switch one
// radio and exit 0, or 1 when that radio is absent or the argument unknown.
// Its folder is the "Path" of the machine key "SOFTWARE\Tavrin\Linkora\Install"
// (32-bit view). An absent radio reads as off and unswitchable.
#pragma once
#include <array>
#include <string>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kRadioToolFile[] = u"LkFnF5.exe";

enum class RadioKind { Bluetooth, WirelessLan, WirelessWan, Uwb, WiMax };
inline constexpr size_t kRadioKinds = 5;

struct Radio {
  bool present = true;
  bool on = true;
};

struct RadioToolConfig {
  bool installed = true;
  std::u16string folder = u"C:\\Program Files (x86)\\Tavrin\\Linkora";
  // Indexed by RadioKind.
  std::array<Radio, kRadioKinds> radios{};
};

// Puts the program and its "Path" value in place; the state keys "radio.*"
// switch each present radio.
void InstallRadioTool(const RadioToolConfig& config, Files files);

// The exit code of "/GETALLSTAT" for the radios as they are now.
DWORD RadioStatusWord();
bool RadioOn(RadioKind kind);
// Each run then takes this long on the platform's clock before it answers
// (a Sleep, so virtual time jumps ahead at once).
void SetRadioToolRunTime(DWORD milliseconds);
// Bits the status word answers besides the radios' own, as a tool of
// another version may report (0 by default).
void SetRadioStatusExtraBits(DWORD bits);
// While held, every run waits (in real time, on no clock) until released, as
// a tool that hangs would; it then answers. Release before the machine is reset.
void HoldRadioTool(bool hold);

}  // namespace notebook
