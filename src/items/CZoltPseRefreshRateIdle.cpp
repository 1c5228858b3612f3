#include "items/CZoltPseRefreshRateIdle.h"

CZoltPseRefreshRateIdle::CZoltPseRefreshRateIdle() : CZoltPSExtItem(u"RRATE_WHEN_IDLE_AC", u"RRATE_WHEN_IDLE_DC", 0, 2) {}
