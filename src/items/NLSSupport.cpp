#include "items/NLSSupport.h"

#include "control/RegistrySettings.h"

DWORD SupportUnderNLS(DWORD support) { return IsNLS() ? 1 : support; }
