// Picks the turbo-boost model: none in session 0 (the driver host's), Sandy
// Bridge when the firmware reports that architecture, else the older model.
#pragma once
#include <memory>

#include "settings/CIntelTurboBoost.h"

std::unique_ptr<CIntelTurboBoost> CreateIntelTurboBoost(CZoltCtrl* controller);
