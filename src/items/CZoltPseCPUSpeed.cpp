#include "items/CZoltPseCPUSpeed.h"

CZoltPseCPUSpeed::CZoltPseCPUSpeed() : CZoltPSExtItem(u"CPU_SPEED_AC", u"CPU_SPEED_DC", 1, 2) {}
