// The shell-folders area's test face.
#pragma once
#include <string>

#include "win_types.h"

namespace emu::shell {

// The folder a CSIDL names ("C:\Users\User\AppData\Roaming" for CSIDL_APPDATA by default).
void SetFolderPath(int csidl, std::u16string path);
std::u16string FolderPath(int csidl);
// Every lookup of the folder fails with hr; S_OK makes it found again.
void FailFolder(int csidl, HRESULT hr);

}  // namespace emu::shell
