#include "settings/CreateHybridGraphics.h"

#include <new>

#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"
#include "settings/CNoActionHybridGraphics.h"

std::unique_ptr<CNVIDIAHybridGraphics> CreateHybridGraphics() {
  CNVIDIAHybridGraphicsWithDeepIdle probe;
  if (probe.IsCapable()) return std::unique_ptr<CNVIDIAHybridGraphics>(new (std::nothrow) CNVIDIAHybridGraphicsWithDeepIdle);
  return std::unique_ptr<CNVIDIAHybridGraphics>(new (std::nothrow) CNoActionHybridGraphics);
}
