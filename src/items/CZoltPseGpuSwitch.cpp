#include "items/CZoltPseGpuSwitch.h"

#include "items/NLSSupport.h"

CZoltPseGpuSwitch::CZoltPseGpuSwitch() : CZoltPSExtItem(u"GPU_SWITCH_AC", u"GPU_SWITCH_DC", 0, 0) {}

DWORD CZoltPseGpuSwitch::SetSupported(DWORD support) { return CZoltPSExtItem::SetSupported(SupportUnderNLS(support)); }

DWORD CZoltPseGpuSwitch::Apply(INT, INT) { return 0; }

DWORD CZoltPseGpuSwitch::SetCurrent(BOOL, INT) { return IsSupported() != 0 ? 1 : 0; }

DWORD CZoltPseGpuSwitch::ApplySchemeNow(UINT) { return IsSupported() != 0 ? 1 : 0; }
