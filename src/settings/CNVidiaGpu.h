// The NVIDIA GPU subgroup, present where the NVIDIA driver installed it: the
// hybrid-graphics choice, the discrete GPU's time-out and its deep idle.
#pragma once
#include <memory>

#include "settings/CDeepIdlePowerSetting.h"
#include "settings/CDescreteGpuTimeoutPowerSetting.h"
#include "settings/CHybridGraphics.h"
#include "settings/CNVidiaHybridGraphicsPowerSetting.h"
#include "settings/CSubGroup.h"

class CNVidiaGpu : public CSubGroup {
 public:
  using HybridGraphicsFactory = std::unique_ptr<CHybridGraphics> (*)();

  CNVidiaGpu();
  // Tests hand in the maker of the hybrid-graphics model.
  explicit CNVidiaGpu(HybridGraphicsFactory createModel);
  ~CNVidiaGpu() override;

  // The subgroup's settings alone do not tell that the machine can switch
  // its GPUs: the hybrid-graphics model must find the feature too. A model
  // that cannot be made counts as no feature.
  BOOL IsAvailable() override;

  CNVidiaHybridGraphicsPowerSetting m_hybridGraphics;
  CDescreteGpuTimeoutPowerSetting m_discreteGpuTimeout;
  CDeepIdlePowerSetting m_deepIdle;

 private:
  HybridGraphicsFactory m_createModel;
};
