#include "control/CKZTInfo.h"

#include <algorithm>
#include <cstring>

#include "control/CDynamicBrightnessControl.h"
#include "control/OpticalDriveDevices.h"
#include "platform/COSVersion.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "settings/CAdaptiveBrightness.h"
#include "settings/GetBrightnessChanger.h"

namespace {

constexpr DWORD kQueryBrightness16 = 0;
constexpr DWORD kQueryRefreshRate = 1;
constexpr DWORD kQueryBrightness20 = 3;
constexpr DWORD kQueryOpticalDrive = 8;
constexpr DWORD kQueryAudio = 9;

constexpr BYTE kOpticalDrivePowered = 0x01;
constexpr BYTE kOpticalDriveControllable = 0x04;

}  // namespace

CKZTInfo& CKZTInfo::GetInstance() {
  static CKZTInfo instance;
  return instance;
}

CKZTInfo::CKZTInfo() = default;

CKZTInfo::~CKZTInfo() = default;

BOOL CKZTInfo::RefreshCapabilities() {
  DWORD input = 0;
  DWORD answer = 0;
  DWORD bytes = 0;
  if (!CZoltKorrZtDrv::Exchange(IOCTL_KZT_POWER_CAPABILITIES, &input, sizeof(input), &answer, sizeof(answer), &bytes) ||
      bytes != sizeof(answer)) {
    return FALSE;
  }
  m_capabilities.store(answer, std::memory_order_relaxed);
  return TRUE;
}

BOOL CKZTInfo::QueryFigures(DWORD query, BYTE (&answer)[kAnswerSize]) {
  std::memset(answer, 0, sizeof(answer));
  return CZoltKorrZtDrv::Exchange(IOCTL_KZT_POWER_FIGURES, &query, sizeof(query), answer, sizeof(answer), nullptr);
}

DWORD CKZTInfo::Unit(const BYTE (&answer)[kAnswerSize]) { return (answer[0] & 0x80) != 0 ? 100 : 10; }

DWORD CKZTInfo::GetBrightnessPowerDelta(DWORD from, DWORD to) const {
  const bool twenty = (GetCapabilities() & KZT_CAPS_BRIGHTNESS_20) != 0;
  const DWORD entries = twenty ? 20 : 16;
  BYTE answer[kAnswerSize];
  if (!QueryFigures(twenty ? kQueryBrightness20 : kQueryBrightness16, answer)) return 0;
  const DWORD unit = Unit(answer);
  std::unique_ptr<CBrightnessChanger> changer = GetBrightnessChanger();
  if (!changer) return 0;
  const UINT fromPercent = CAdaptiveBrightness::Instance().AdjustLevel(changer->StepToPercent(from));
  const UINT toPercent = CAdaptiveBrightness::Instance().AdjustLevel(changer->StepToPercent(to));
  changer.reset();
  const DWORD bandWidth = 100 / entries;
  // An adjusted percentage above 100 would reach past the table: the bands stop at its end.
  const DWORD first = std::min<DWORD>(fromPercent / bandWidth + 1, entries);
  const DWORD last = std::min<DWORD>(toPercent / bandWidth, entries);
  if (first >= last) return 0;
  DWORD sum = 0;
  for (DWORD band = first; band < last; ++band) sum += answer[band] * unit;
  return sum;
}

DWORD CKZTInfo::GetRefreshRatePower(DWORD from, DWORD to) const {
  BYTE answer[kAnswerSize];
  if (!QueryFigures(kQueryRefreshRate, answer)) return 0;
  const DWORD unit = Unit(answer);
  if (from == 2 && to == 1) return answer[1] * unit;
  if (from == 4 && to == 2) return answer[2] * unit;
  if (from == 4 && to == 1) return answer[3] * unit;
  return 0;
}

DWORD CKZTInfo::GetOpticalDrivePower() const {
  BYTE answer[kAnswerSize];
  if (!QueryFigures(kQueryOpticalDrive, answer)) return 0;
  const DWORD unit = Unit(answer);
  const DWORD kinds = GetOpticalDriveKinds();
  DWORD sum = 0;
  if (kinds & OPTICAL_DRIVE_KIND_ONE_FORMAT) sum += answer[2] * unit;
  if (kinds & OPTICAL_DRIVE_KIND_BOTH_FORMATS) sum += answer[3] * unit;
  if (kinds & OPTICAL_DRIVE_KIND_WRITER) sum += answer[4] * unit;
  return sum;
}

DWORD CKZTInfo::GetAudioPower() const {
  BYTE answer[kAnswerSize];
  if (!QueryFigures(kQueryAudio, answer)) return 0;
  return answer[2] * Unit(answer);
}

DWORD CKZTInfo::IsOpticalDrivePowered() const {
  BYTE answer[kAnswerSize];
  if (!QueryFigures(kQueryOpticalDrive, answer)) return 0;
  return (answer[1] & kOpticalDrivePowered) != 0 ? 1 : 0;
}

DWORD CKZTInfo::IsOpticalDrivePowerControllable() const {
  BYTE answer[kAnswerSize];
  if (!QueryFigures(kQueryOpticalDrive, answer)) return 0;
  return answer[1] & kOpticalDriveControllable;
}

BOOL CKZTInfo::SetOpticalDrivePower(DWORD on) const {
  if (on == IsOpticalDrivePowered()) return TRUE;
  if (on != 0) {
    const DWORD input[2] = {8, 1};
    DWORD ignored = 0;
    return CZoltKorrZtDrv::Exchange(IOCTL_KZT_OPTICAL_DRIVE_POWER_ON, input, sizeof(input), &ignored, sizeof(ignored),
                                   nullptr);
  }
  if (COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 2)) {
    return CDynamicBrightnessControl::GetInstance()->PowerOffOpticalDrive();
  }
  return EjectRemovableOpticalDrives();
}
