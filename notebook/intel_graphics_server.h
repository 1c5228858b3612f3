// The Intel graphics driver's COM server (a local server): it lists the
// display devices of each display and answers the panel's power data block.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

namespace notebook {

struct GraphicsDevice {
  std::u16string display;  // "\\.\Display1"
  DWORD index = 0;
  DWORD id = 0;
  DWORD type = 0;  // 2: an internal panel
  DWORD status = 0;  // 1: not usable
};

struct IntelGraphicsConfig {
  bool installed = true;
  std::vector<GraphicsDevice> devices = {{u"\\\\.\\Display1", 0, 0x80000100, 1, 0},
                                         {u"\\\\.\\Display1", 1, 0x80000400, 2, 0}};
  // The block's two result words and the error code of every data read.
  DWORD firstWord = 1;
  DWORD secondWord = 1;
  DWORD errorCode = 0;
};

// Registers the server's class; nothing when the driver is not installed.
void InstallIntelGraphicsServer(const IntelGraphicsConfig& config);

}  // namespace notebook
