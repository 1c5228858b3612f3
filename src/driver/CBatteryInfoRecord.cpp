#include "driver/CBatteryInfoRecord.h"

#include <algorithm>

#include "battery/CZoltBattery.h"
#include "battery/CZoltBatteryTotal.h"
#include "platform/LanguageResources.h"

namespace {

constexpr DWORD kFullPercent = 100;
// Levels of status +289 at which the charge level is worth a paragraph.
constexpr DWORD kLowLevels[] = {10, 20};

enum Records : int { kBattery1 = 1, kBattery2 = 2, kBoth = kBattery1 | kBattery2 };

struct Warning {
  int step;
  int conditionFlag;  // 0: the state field is -1
  int records;
  bool named;
  UINT id;
  UINT idWhenDatePassed;  // 0: none
};

// Step 7 is the label piece, whose condition is the label's own.
constexpr Warning kWarnings[] = {
    {1, 0, kBoth, true, 1021, 0},      {2, 2, kBoth, true, 1022, 0},      {3, 3, kBattery2, false, 1023, 0},
    {4, 4, kBattery1, true, 1023, 0},  {5, 5, kBoth, true, 1025, 0},      {6, 6, kBoth, true, 1026, 1032},
    {8, 8, kBattery1, false, 1027, 0}, {9, 9, kBoth, true, 1033, 0},
};
constexpr int kLabelStep = 7;

}  // namespace

CBatteryInfoRecord::CBatteryInfoRecord(int index, CZoltBatteryTotal* total)
    : m_index(index), m_battery(index == 1 ? total->GetBattery1() : total->GetBattery2()), m_total(total) {}

void CBatteryInfoRecord::Refresh(bool twoPresent) {
  m_twoPresent = twoPresent;
  m_total->GetBatteryStatus(m_index, m_status.Data());
  const auto pick = [&](UINT alone, UINT first, UINT second) {
    return twoPresent ? (m_index == 1 ? first : second) : alone;
  };
  const DWORD percent = std::min(m_battery->GetChargePercent(), kFullPercent);

  m_name.Empty();
  if (twoPresent) m_name = ResourceString(m_index == 1 ? 491 : 492) + u" : ";
  m_percent = FormatResourceString(pick(1012, 1013, 1014), percent);
  m_state = m_battery->FormatTimes(pick(1018, 1019, 1020));
  if (m_state.IsEmpty()) m_state = FormatResourceString(pick(1015, 1016, 1017), percent);
  m_label = ResourceString(pick(1029, 1030, 1031));
}

DWORD CBatteryInfoRecord::Flag(int number) const { return m_battery->GetConditionFlag(number); }

bool CBatteryInfoRecord::IsInstalled() const { return m_battery->IsInstalled() != 0; }

bool CBatteryInfoRecord::HasFullChargeControl() const {
  const DWORD capabilities = m_battery->GetCapabilities();
  return (capabilities & CZoltBattery::kCanSetStartThreshold) != 0 &&
         (capabilities & (CZoltBattery::kCanSetStopThreshold | CZoltBattery::kCanInhibitCharge)) != 0 &&
         (capabilities & CZoltBattery::kCanForceDischarge) != 0;
}

bool CBatteryInfoRecord::HasFlaggedLevel() const {
  return Flag(1) != 0 && m_status.Dword<battery::Status::kWarningLevel>() != 0;
}

CString CBatteryInfoRecord::FormatWarning(int step) const {
  if (step == kLabelStep) return GetLabelPiece();
  const auto* warning =
      std::find_if(std::begin(kWarnings), std::end(kWarnings), [step](const Warning& w) { return w.step == step; });
  if (warning == std::end(kWarnings) || (warning->records & m_index) == 0) return CString();
  const bool applies = warning->conditionFlag == 0
                           ? static_cast<LONG>(m_status.Dword<battery::Status::kState>()) == battery::kStateError
                           : Flag(warning->conditionFlag) != 0;
  if (!applies) return CString();
  const UINT id = warning->idWhenDatePassed != 0 && m_battery->IsDatePassed() ? warning->idWhenDatePassed : warning->id;
  return (warning->named ? m_name : CString()) + ResourceString(id) + kParagraphJoiner;
}

CString CBatteryInfoRecord::GetReplaceableStatePiece() const {
  if (!HasFullChargeControl() || m_battery->IsNonReplaceable() || !IsInstalled() ||
      !m_battery->IsMonitorStateReady()) {
    return CString();
  }
  return m_state + kParagraphJoiner;
}

CString CBatteryInfoRecord::GetLowPercentPiece() const {
  const DWORD level = m_status.Dword<battery::Status::kWarningLevel>();
  if (!HasFullChargeControl() || Flag(1) == 0 || !IsInstalled() ||
      std::find(std::begin(kLowLevels), std::end(kLowLevels), level) == std::end(kLowLevels)) {
    return CString();
  }
  return m_percent + kParagraphJoiner;
}

CString CBatteryInfoRecord::GetLabelPiece() const {
  if (Flag(7) == 0 || Flag(9) != 0 || !HasFullChargeControl()) return CString();
  return m_label + kParagraphJoiner;
}
