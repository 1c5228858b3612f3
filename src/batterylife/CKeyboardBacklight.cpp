#include "batterylife/CKeyboardBacklight.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

using namespace qkpwr;

namespace {

constexpr WCHAR kOriginalValue[] = u"KeyboardBacklight";

}  // namespace

CKeyboardBacklight::CKeyboardBacklight()
    : m_library(std::make_unique<CZoltExtDllQkpwr>(m_controller.GetInstallPath())) {}

CKeyboardBacklight::~CKeyboardBacklight() = default;

BOOL CKeyboardBacklight::IsCapable() { return IsNLS() || m_library->IsKeyboardBacklightCapable() ? TRUE : FALSE; }

DWORD CKeyboardBacklight::GetSavedPower() {
  switch (m_library->GetKeyboardBacklightLevel()) {
    case 1:
      return 450;
    case 2:
      return 1000;
    default:
      return 0;
  }
}

// A level the firmware did not answer is not saved as "off".
BOOL CKeyboardBacklight::SaveOriginal() {
  BYTE level = 0;
  if (!m_library->QueryKeyboardBacklightLevel(level)) return FALSE;
  return WriteUserDword(kEblOriginalKey, kOriginalValue, level);
}

BOOL CKeyboardBacklight::Apply() {
  if (!IsEnabled()) return TRUE;
  SetLevel(0);
  return TRUE;
}

BOOL CKeyboardBacklight::Restore() {
  DWORD saved = 0;
  if (!QueryUserOrMachineDword(kEblOriginalKey, kOriginalValue, saved)) return FALSE;
  const BYTE level = static_cast<BYTE>(saved & 0xFF);
  // The separate keyboard light and the backlight are not lit together.
  if (level != 0 && m_library->GetKeyboardLightState() != 0) {
    Record<KeyboardLightSet> off;
    m_library->CallStatus("SM_SetKeyboardLightStatus", off.Data());
  }
  SetLevel(level);
  return TRUE;
}

void CKeyboardBacklight::SetLevel(BYTE level) {
  Record<KeyboardBacklightSet> record;
  record.Data()[KeyboardBacklightSet::kLevel] = level;
  m_library->CallStatus("SM_SetKeyboardBacklightControl", record.Data());
}
