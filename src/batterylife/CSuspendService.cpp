#include "batterylife/CSuspendService.h"

#include "control/CDynamicBrightnessControl.h"

BOOL CSuspendService::Apply() {
  if (!IsEnabled()) return TRUE;
  CDynamicBrightnessControl::GetInstance()->NotifySuspend(1);
  return TRUE;
}

// The resume starts the service first when it is stopped.
BOOL CSuspendService::Restore() {
  CDynamicBrightnessControl::GetInstance()->NotifySuspend(0);
  return TRUE;
}
