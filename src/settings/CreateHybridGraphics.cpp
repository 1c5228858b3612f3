#include "settings/CreateHybridGraphics.h"

#include <new>

#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"
#include "settings/CNoActionHybridGraphics.h"

std::unique_ptr<CHybridGraphics> CreateHybridGraphics() {
  CNVIDIAHybridGraphicsWithDeepIdle probe;
  if (probe.IsCapable()) return std::unique_ptr<CHybridGraphics>(new (std::nothrow) CNVIDIAHybridGraphicsWithDeepIdle);
  return std::unique_ptr<CHybridGraphics>(new (std::nothrow) CNoActionHybridGraphics);
}
