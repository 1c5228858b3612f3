#include "settings/CreateCpuSpeedChanger.h"

#include "platform/COSVersion.h"
#include "settings/CCpuSpeedChangerPattern1.h"
#include "settings/CCpuSpeedChangerPattern2.h"

std::unique_ptr<CCpuSpeedChanger> CreateCpuSpeedChanger() { return CreateCpuSpeedChanger(COSVersion::GetInstance()); }

std::unique_ptr<CCpuSpeedChanger> CreateCpuSpeedChanger(const COSVersion& version) {
  if (version.IsNTWorkstationAtLeast(6, 1)) return std::make_unique<CCpuSpeedChangerPattern2>();
  return std::make_unique<CCpuSpeedChangerPattern1>();
}
