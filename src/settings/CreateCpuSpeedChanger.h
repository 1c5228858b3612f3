// Picks the processor-speed steps by the operating system's version.
#pragma once
#include <memory>

#include "settings/CCpuSpeedChanger.h"

class COSVersion;

// Pattern 2 on 6.1 workstations and every NT version above 6, Pattern 1 otherwise.
std::unique_ptr<CCpuSpeedChanger> CreateCpuSpeedChanger();
std::unique_ptr<CCpuSpeedChanger> CreateCpuSpeedChanger(const COSVersion& version);
