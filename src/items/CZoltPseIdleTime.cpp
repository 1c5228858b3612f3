#include "items/CZoltPseIdleTime.h"

CZoltPseIdleTime::CZoltPseIdleTime(LPCWSTR acName, LPCWSTR dcName) : CZoltPSExtItem(acName, dcName, 0, 0) {}

std::unique_ptr<CZoltPseIdleTime> CZoltPseIdleTime::NewBrightnessTimer() {
  return std::make_unique<CZoltPseIdleTime>(u"BRTNESS_IDLE_TIMER_AC", u"BRTNESS_IDLE_TIMER_DC");
}

std::unique_ptr<CZoltPseIdleTime> CZoltPseIdleTime::NewRefreshRateTimer() {
  return std::make_unique<CZoltPseIdleTime>(u"RRATE_IDLE_TIMER_AC", u"RRATE_IDLE_TIMER_DC");
}
