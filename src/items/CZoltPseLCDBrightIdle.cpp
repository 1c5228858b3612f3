#include "items/CZoltPseLCDBrightIdle.h"

CZoltPseLCDBrightIdle::CZoltPseLCDBrightIdle() : CZoltPSExtItem(u"BRTNESS_WHEN_IDLE_AC", u"BRTNESS_WHEN_IDLE_DC", 7, 1) {}
