#include "control/CreateBrightnessBackEnd.h"

#include "control/CZoltBrelixBrightness.h"
#include "control/CZoltInvalidBrightness.h"
#include "control/CZoltOSBrightness.h"
#include "control/CZoltWmiBrightness.h"
#include "platform/COSVersion.h"

std::unique_ptr<CZoltBrightness> CreateBrightnessBackEnd() {
  constexpr DWORD kWindows7Major = 6;
  constexpr DWORD kWindows7Minor = 1;
  if (COSVersion::GetInstance().IsNTWorkstationAtLeast(kWindows7Major, kWindows7Minor)) {
    return std::make_unique<CZoltOSBrightness>();
  }
  const DWORD firmwareLevels = CZoltBrelixBrightness().GetLevelCount();
  if (firmwareLevels == 0) return std::make_unique<CZoltInvalidBrightness>();
  if (CZoltWmiBrightness().GetLevelCount() == firmwareLevels) return std::make_unique<CZoltWmiBrightness>();
  return std::make_unique<CZoltBrelixBrightness>();
}
