// The product's install directory, as the machine's product key names it.
#pragma once
#include "afx.h"

// The default value of the product's "Path" key, up to its first NUL; empty
// when the key does not open or the value cannot be read within 520 bytes.
void ReadInstallPath(CString& path);
