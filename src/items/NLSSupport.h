// The support value of the items that the NLS switch makes supported whatever
// the machine reports.
#pragma once
#include "windows.h"

DWORD SupportUnderNLS(DWORD support);
