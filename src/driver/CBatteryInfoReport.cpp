#include "driver/CBatteryInfoReport.h"

#include "battery/CZoltBatteryTotal.h"
#include "platform/BackgroundWindow.h"
#include "platform/LanguageResources.h"

namespace {

constexpr int kWarningSteps = 9;
// Window word 0, per battery (battery 2's half is 16 bits up).
constexpr DWORD kChargeStopWanted = 0x10;
constexpr DWORD kChargeStopVariant = 0x1000;
constexpr DWORD kSummaryKindField = 0x1FFF;
// The charge-stop bit is no part of the summary kind.
constexpr DWORD kSummaryKindMask = 0x1FEF;
// Window word 136: both bits of the battery set.
constexpr DWORD kBackgroundStateBattery1 = 0x3;
constexpr DWORD kBackgroundStateBattery2 = 0xC;

int HalfShift(const CBatteryInfoRecord& record) { return record.GetIndex() == 1 ? 0 : 16; }

}  // namespace

CBatteryInfoReport::CBatteryInfoReport(CZoltBatteryTotal* total, BOOL nls)
    : m_total(total), m_nls(nls), m_records{CBatteryInfoRecord(1, total), CBatteryInfoRecord(2, total)} {
  Update();
}

void CBatteryInfoReport::Update() {
  m_total->Update();
  Refresh();
}

void CBatteryInfoReport::Refresh() {
  // Another request may update the batteries meanwhile: the whole text is
  // drawn from one update.
  m_total->ReadLocked([this] {
    const bool twoPresent = m_total->GetPresent() == 2;
    for (CBatteryInfoRecord& record : m_records) record.Refresh(twoPresent);
    Compose();
  });
}

CString CBatteryInfoReport::GetText() const { return m_nls ? BuildNlsSampleText() : m_text; }

void CBatteryInfoReport::Compose() {
  m_text = FormatWarnings();
  if (m_text.IsEmpty()) m_text = FormatThresholdPieces();
  if (FindBackgroundWindow() == nullptr) return;
  const DWORD word0 = ReadBackgroundWindowWord(kBkGndChargeStopWord);
  const DWORD word16 = ReadBackgroundWindowWord(kBkGndSummaryWord);
  const DWORD word136 = ReadBackgroundWindowWord(kBkGndBackgroundStateWord);
  for (const CBatteryInfoRecord& record : m_records) m_text += FormatChargeStopLine(record, word0);
  for (const CBatteryInfoRecord& record : m_records) {
    m_text += FormatSummaryLine(record, word0, word16);
    const DWORD bits = record.GetIndex() == 1 ? kBackgroundStateBattery1 : kBackgroundStateBattery2;
    if ((word136 & bits) == bits) m_text += FormatMonitorStateLine(record);
  }
  if (m_text.IsEmpty()) m_text = FormatHeader();
}

CString CBatteryInfoReport::FormatWarnings() const {
  CString text;
  for (int step = 1; step <= kWarningSteps; ++step) {
    for (const CBatteryInfoRecord& record : m_records) text += record.FormatWarning(step);
  }
  return text;
}

CString CBatteryInfoReport::FormatThresholdPieces() const {
  CString text;
  for (const CBatteryInfoRecord& record : m_records) text += record.GetReplaceableStatePiece();
  if (!text.IsEmpty()) return text;
  for (const CBatteryInfoRecord& record : m_records) text += record.GetLowPercentPiece();
  return text;
}

CString CBatteryInfoReport::FormatChargeStopLine(const CBatteryInfoRecord& record, DWORD word0) {
  const DWORD half = word0 >> HalfShift(record);
  if ((half & kChargeStopWanted) == 0) return CString();
  return record.GetNamePiece() + ResourceString((half & kChargeStopVariant) != 0 ? 1012 : 1011) + kParagraphJoiner;
}

CString CBatteryInfoReport::FormatSummaryLine(const CBatteryInfoRecord& record, DWORD word0, DWORD word16) {
  const int shift = HalfShift(record);
  const CString line =
      FormatSummaryValue((word0 >> shift) & kSummaryKindField, (word16 >> shift) & 0xFF, (word16 >> (shift + 8)) & 0xFF);
  if (line.IsEmpty()) return CString();
  return record.GetNamePiece() + line + kParagraphJoiner;
}

CString CBatteryInfoReport::FormatMonitorStateLine(const CBatteryInfoRecord& record) {
  const CString text = record.IsTwoPresent() ? FormatResourceString(443, record.GetIndex()) : ResourceString(442);
  if (text.IsEmpty()) return CString();
  return text + kParagraphJoiner;
}

CString CBatteryInfoReport::FormatHeader() const {
  const DWORD present = m_total->GetPresent();
  bool allClear = true;
  for (DWORD i = 0; i < present && i < 2; ++i) {
    if (m_records[i].HasFlaggedLevel()) allClear = false;
  }
  CString header;
  if (present == 0) {
    header = ResourceString(1007);
  } else if (allClear) {
    header = ResourceString(present == 1 ? 1008 : 1009);
  }
  if (!header.IsEmpty()) header += kParagraphJoiner;
  return header;
}

CString FormatSummaryValue(DWORD kind, DWORD a, DWORD b) {
  if ((kind & kChargeStopVariant) != 0) return CString();
  switch (kind & kSummaryKindMask) {
    case 1: return FormatResourceString(1000, a + 1);
    case 2: return FormatResourceString(1001, b);
    case 3: return FormatResourceString(1010, a + 1, b);
    default: return CString();
  }
}

const CString& BuildNlsSampleText() {
  static const CString text = [] {
    CString sample;
    const auto line = [&sample](const CString& piece) { sample += piece + u"\r\n"; };
    line(FormatResourceString(1000, 95));
    line(FormatResourceString(1001, 85));
    for (UINT id = 1006; id <= 1035; ++id) {
      if (id == 1010) {
        line(FormatResourceString(id, 85, 95));
      } else if (id >= 1012 && id <= 1017) {
        line(FormatResourceString(id, 70));
      } else if (id >= 1018 && id <= 1020) {
        line(FormatResourceString(id, 1, 0, 1, 0));
      } else {
        line(ResourceString(id));
      }
    }
    return sample;
  }();
  return text;
}
