#include "control/CZoltWmiBrightness.h"

// Without the platform's WMI classes there is no monitor to reach: no levels,
// and reads and sets fail.
DWORD CZoltWmiBrightness::GetLevelCount() { return 0; }
BOOL CZoltWmiBrightness::GetLevel(DWORD*) { return FALSE; }
BOOL CZoltWmiBrightness::SetLevel(DWORD) { return FALSE; }
