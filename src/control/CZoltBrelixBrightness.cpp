#include "control/CZoltBrelixBrightness.h"

#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "settings/HighestFirmwareBrightness.h"

namespace {
constexpr DWORD kCurrentLevel = 1;
}  // namespace

CZoltBrelixBrightness::CZoltBrelixBrightness()
    : m_firmware(std::make_unique<CZoltExtDllQkpwr>(CRegistryOfVista::GetInstance().GetInstallPath())) {}

CZoltBrelixBrightness::~CZoltBrelixBrightness() = default;

DWORD CZoltBrelixBrightness::GetLevelCount() {
  DWORD highest = 0;
  return QueryHighestFirmwareBrightness(*m_firmware, &highest) ? highest + 1 : 0;
}

BOOL CZoltBrelixBrightness::GetLevel(DWORD* level) { return m_firmware->GetLCDBrightness(level, kCurrentLevel); }

BOOL CZoltBrelixBrightness::SetLevel(DWORD level) { return m_firmware->SetLCDBrightness(static_cast<WORD>(level)); }
