// Without fast flash standby the power actions that stand for it (the value
// 0x10000000) can no longer be carried out: they become hibernate (2).
#pragma once
#include "platform/CGuid.h"

// The sleep-button, lid-close and critical-battery actions of one scheme, AC
// and DC each; the scheme is activated again when it is the running one, so
// the new values take effect.
void ReplaceFlashStandbyActions(const CGuid& scheme);
// The same in every power scheme the product has registered, in list order.
void ReplaceFlashStandbyActionsInAllSchemes();
