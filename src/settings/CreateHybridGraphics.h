// Makes the hybrid-graphics model that fits the machine.
#pragma once
#include <memory>

#include "settings/CNVIDIAHybridGraphics.h"

// The NVIDIA model when it finds the feature, else the no-action model; null
// when memory runs out.
std::unique_ptr<CNVIDIAHybridGraphics> CreateHybridGraphics();
