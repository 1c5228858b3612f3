/*
 * Groups the three NVIDIA settings and asks a freshly made hybrid-graphics model whether the
 * machine can switch GPUs.
 */
#include "settings/CNVidiaGpu.h"

#include "settings/CreateHybridGraphics.h"

CNVidiaGpu::CNVidiaGpu() : CNVidiaGpu([]() -> std::unique_ptr<CHybridGraphics> { return CreateHybridGraphics(); }) {}

CNVidiaGpu::CNVidiaGpu(HybridGraphicsFactory createModel)
    : CSubGroup(GUID_NVIDIA_GPU_SUBGROUP), m_createModel(createModel) {
  AddSettings({&m_hybridGraphics, &m_discreteGpuTimeout, &m_deepIdle});
}

CNVidiaGpu::~CNVidiaGpu() = default;

BOOL CNVidiaGpu::IsAvailable() {
  // No model is made when the subgroup is missing.
  if (!IsSubGroupAvailable()) return FALSE;
  const std::unique_ptr<CHybridGraphics> model = m_createModel();
  return model != nullptr && model->IsCapable() ? TRUE : FALSE;
}
