#include "items/CZoltPseOptiScheme.h"

#include "control/RegistrySettings.h"
#include "platform/BackgroundWindow.h"
#include "platform/CZoltExtDllKvr.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/IsOnLinePower.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {

constexpr DWORD kTwoModes = 2;
constexpr DWORD kStates = 4;
constexpr WCHAR kCapableValue[] = u"AdvancedKVRIsCapable";
constexpr WCHAR kEnabledValue[] = u"AdvancedKVRIsEnabled";

struct Pair {
  BYTE first;
  BYTE second;
};

// Indexed (mode - 1) + (state - 1) x modes.
constexpr Pair kTwoModeTable[kStates * 2] = {
    {1, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 0},
};
constexpr Pair kFourModeTable[kStates * 4] = {
    {1, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}, {0, 1}, {1, 0},
    {1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 0},
};

DWORD TableModes(DWORD modeCount) { return modeCount == kTwoModes ? 2 : 4; }

DWORD TableMode(INT value) {
  if (value == CZoltPseOptiScheme::kAdvancedThermal) return 2;
  if (value == 0) return 1;
  return static_cast<DWORD>(value);
}

bool PairOf(DWORD modeCount, DWORD mode, DWORD state, Pair* pair) {
  const DWORD modes = TableModes(modeCount);
  if (mode < 1 || mode > modes || state < 1 || state > kStates) return false;
  const Pair* table = modes == 2 ? kTwoModeTable : kFourModeTable;
  *pair = table[(mode - 1) + (state - 1) * modes];
  return true;
}

BYTE ByteOf(const Pair& pair) { return static_cast<BYTE>(pair.second * 16 + pair.first); }

// The AC pair sits in bits 0-7 of the word, the DC pair in bits 8-15.
int PairShift(BOOL isAC) { return isAC ? 0 : 8; }

}  // namespace

CZoltPseOptiScheme::CZoltPseOptiScheme(CZoltPSExtItem* speedItem)
    : CZoltPSExtItem(u"OPTI_FANCONTROL_AC", u"OPTI_FANCONTROL_DC", 2, 2), m_speedItem(speedItem) {}

DWORD CZoltPseOptiScheme::IsSupported() { return m_kernelDriver->GetOptiModeCount(); }

bool CZoltPseOptiScheme::PairByte(DWORD modeCount, INT value, DWORD state, BYTE* pair) {
  Pair found{};
  if (!PairOf(modeCount, TableMode(value), state, &found)) return false;
  *pair = ByteOf(found);
  return true;
}

DWORD CZoltPseOptiScheme::SpeedState(BOOL isAC) {
  const DWORD state = m_speedItem->GetCurrent(isAC);
  return state == 0 ? 1 : state;
}

BOOL CZoltPseOptiScheme::ReadWord(DWORD* word) const {
  // The word is written back: a short answer would carry bits the driver never gave.
  DWORD bytes = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_CONTROL_WORD, word, &bytes) &&
         bytes == sizeof(DWORD);
}

BOOL CZoltPseOptiScheme::WriteWord(DWORD word) const {
  DWORD ignored = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_SET, word, &ignored);
}

DWORD CZoltPseOptiScheme::WithSpeedFlags(DWORD word) const {
  DWORD flags = 0;
  DWORD bytes = 0;
  if (!m_kernelDriver->IoControl(IOCTL_KZT_SPEED_FLAGS, 0, &flags, &bytes) || bytes != sizeof(DWORD)) return word;
  word &= ~(KZT_FAN_WORD_TURBO_OFF | KZT_FAN_WORD_BIT18);
  if (flags & KZT_SPEED_TURBO_OFF) word |= KZT_FAN_WORD_TURBO_OFF;
  if (flags & KZT_SPEED_BIT28) word |= KZT_FAN_WORD_BIT18;
  return word;
}

bool CZoltPseOptiScheme::ComposeWord(INT acValue, INT dcValue, DWORD* word) {
  const DWORD modeCount = IsSupported();
  BYTE acPair = 0;
  BYTE dcPair = 0;
  if (!PairByte(modeCount, acValue, SpeedState(TRUE), &acPair) ||
      !PairByte(modeCount, dcValue, SpeedState(FALSE), &dcPair)) {
    return false;
  }
  *word = WithSpeedFlags(static_cast<DWORD>(dcPair) << 8 | acPair);
  return true;
}

DWORD CZoltPseOptiScheme::Apply(INT acValue, INT dcValue) {
  DWORD word = 0;
  if (!ComposeWord(acValue, dcValue, &word)) return 0;
  WriteWord(word);
  return SetAdvancedKVR(ValueOfPowerSource(acValue, dcValue));
}

DWORD CZoltPseOptiScheme::GetCurrent(BOOL isAC) {
  DWORD word = 0;
  if (!m_kernelDriver->IoControl(IOCTL_KZT_FAN_CONTROL_QUERY, KZT_FAN_CONTROL_WORD, &word)) return 0;
  const DWORD modeCount = IsSupported();
  const DWORD state = SpeedState(isAC);
  const BYTE shown = static_cast<BYTE>(word >> PairShift(isAC));
  for (DWORD mode = 1; mode <= TableModes(modeCount); ++mode) {
    Pair pair{};
    if (!PairOf(modeCount, mode, state, &pair)) return 0;
    if (ByteOf(pair) == shown) return mode;
  }
  return 0;
}

DWORD CZoltPseOptiScheme::SetCurrent(BOOL isAC, INT value) {
  DWORD word = 0;
  if (!ReadWord(&word)) return 0;
  BYTE pair = 0;
  if (!PairByte(IsSupported(), value, SpeedState(isAC), &pair)) return 0;
  const int shift = PairShift(isAC);
  word = (word & ~(DWORD{0xFF} << shift)) | static_cast<DWORD>(pair) << shift;
  if (!WriteWord(WithSpeedFlags(word))) return 0;
  SetAdvancedKVR(value);
  return 1;
}

DWORD CZoltPseOptiScheme::ApplyScheme(UINT scheme, BOOL check) {
  m_modified = FALSE;
  const BOOL lineIsAC = IsOnLinePower() ? TRUE : FALSE;
  const INT value = ReadFromScheme(lineIsAC, scheme);
  if (value != m_lastSeen) {
    const bool seenBefore = m_lastSeen != 0;
    m_lastSeen = value;
    if (seenBefore) PostBackgroundWindowMessage(kBkGndFanControlChanged);
  }
  if (check) {
    const BOOL otherIsAC = lineIsAC ? FALSE : TRUE;
    const INT otherValue = ReadFromScheme(otherIsAC, scheme);
    if (static_cast<DWORD>(otherValue) != GetCurrent(otherIsAC) && otherValue != kAdvancedThermal) {
      m_modified = TRUE;
      return 0;
    }
  }
  return ApplySchemeNow(scheme);
}

DWORD CZoltPseOptiScheme::ApplySchemeNow(UINT scheme) {
  INT acValue = 0;
  INT dcValue = 0;
  if (!ReadSchemeTexts(scheme, &acValue, &dcValue)) return 0;
  if (acValue == 0) acValue = 1;
  if (dcValue == 0) dcValue = 1;
  DWORD word = 0;
  if (!ComposeWord(acValue, dcValue, &word) || !WriteWord(word)) return 0;
  SetAdvancedKVR(ValueOfPowerSource(acValue, dcValue));
  return 1;
}

DWORD CZoltPseOptiScheme::SetAdvancedKVR(INT value) {
  CZoltExtDllKvr* kvr = CZoltExtDllKvr::GetInstance();
  if (value == kAdvancedThermal) {
    if (!kvr->WasStarted()) kvr->IsCapable();
    if (!kvr->WasStarted() || ReadDataDword(kCapableValue, 0) == 0) return 0;
    WriteDataDword(kEnabledValue, 1);
    return kvr->EnableFeature();
  }
  if (!kvr->WasStarted() || ReadDataDword(kCapableValue, 0) == 0) return 0;
  WriteDataDword(kEnabledValue, 0);
  return kvr->DisableFeature();
}
