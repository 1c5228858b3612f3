#include "items/CZoltPseLCDBrightOS.h"

DWORD CZoltPseLCDBrightOS::ApplyScheme(UINT scheme, BOOL check) {
  if (IsSuspended()) return 0;
  if (check) return 1;
  m_modified = FALSE;
  return ApplySchemeNow(scheme);
}
