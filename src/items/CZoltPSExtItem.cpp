#include "items/CZoltPSExtItem.h"

#include <climits>
#include <cstring>
#include <memory>

#include "platform/CPowerSchemeTable.h"
#include "platform/CZoltExtDllZtpiForVista.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "win_format.h"
#include "win_string.h"

namespace {

// A stored text counts only when it fits 32 bytes with its terminator.
constexpr DWORD kTextBytes = 32;
constexpr size_t kTextChars = kTextBytes / sizeof(WCHAR);

bool IsSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Decimal conversion in the C run-time's way: leading white space and one
// sign, up to the first non-digit; no digits give 0; overflow saturates.
INT TextToInt(const WCHAR* text) {
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  long long value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    value = value * 10 + (*text - u'0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<INT>(value);
}

void WriteValueText(HKEY key, LPCWSTR name, INT value) {
  const std::u16string text = FormatText(u"%d", value);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

}  // namespace

CZoltPSExtItem::CZoltPSExtItem(LPCWSTR acName, LPCWSTR dcName, INT acDefault, INT dcDefault)
    : m_acName(acName), m_dcName(dcName), m_dcDefault(dcDefault), m_acDefault(acDefault) {}

DWORD CZoltPSExtItem::SetSupported(DWORD support) {
  m_support = support;
  return m_support;
}

DWORD CZoltPSExtItem::IsSupported() { return 0; }

void CZoltPSExtItem::Save(HKEY key, UINT, INT acValue, INT dcValue) {
  if (key == nullptr || m_support == 0 || m_acName == nullptr || m_dcName == nullptr) return;
  WriteValueText(key, m_acName, acValue);
  WriteValueText(key, m_dcName, dcValue);
}

DWORD CZoltPSExtItem::Apply(INT, INT) { return 0; }
DWORD CZoltPSExtItem::GetCurrent(BOOL) { return 0; }
DWORD CZoltPSExtItem::SetCurrent(BOOL, INT) { return 0; }
DWORD CZoltPSExtItem::ApplySchemeNow(UINT) { return 0; }

bool CZoltPSExtItem::ReadStoredText(HKEY key, LPCWSTR name, INT* value) const {
  // One character more than the value may fill keeps the text terminated.
  WCHAR buffer[kTextChars + 1] = {};
  DWORD size = kTextBytes;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    return false;
  }
  // A text that fills the 32 bytes has no room for its terminator: it does not fit.
  if (buffer[0] == 0 || wcsnlen16(buffer, kTextChars) == kTextChars) return false;
  *value = TextToInt(buffer);
  return true;
}

INT CZoltPSExtItem::ReadStoredValue(HKEY key, BOOL isAC) const {
  LPCWSTR name = isAC ? m_acName : m_dcName;
  if (name == nullptr) return 0;
  INT value = 0;
  return ReadStoredText(key, name, &value) ? value : (isAC ? m_acDefault : m_dcDefault);
}

INT CZoltPSExtItem::ReadFromKey(HKEY key, BOOL isAC) { return ReadStoredValue(key, isAC); }

INT CZoltPSExtItem::ReadFromScheme(BOOL isAC, UINT scheme) {
  if (m_acName == nullptr || m_dcName == nullptr) return 0;
  HKEY key = OpenSchemeKey(scheme, KEY_READ);
  if (key == nullptr) return 0;
  const INT value = ReadStoredValue(key, isAC);
  RegCloseKey(key);
  return value;
}

bool CZoltPSExtItem::ReadSchemeTexts(UINT scheme, INT* acValue, INT* dcValue) const {
  if (m_acName == nullptr || m_dcName == nullptr) return false;
  HKEY key = OpenSchemeKey(scheme, KEY_READ);
  if (key == nullptr) return false;
  const bool read = ReadStoredText(key, m_acName, acValue) && ReadStoredText(key, m_dcName, dcValue);
  RegCloseKey(key);
  return read;
}

DWORD CZoltPSExtItem::ApplyScheme(UINT scheme, BOOL check) {
  m_modified = FALSE;
  if (check) {
    const BOOL otherIsAC = IsOnLinePower() ? FALSE : TRUE;
    if (static_cast<DWORD>(ReadFromScheme(otherIsAC, scheme)) != GetCurrent(otherIsAC)) {
      m_modified = TRUE;
      return 0;
    }
  }
  return ApplySchemeNow(scheme);
}

INT CZoltPSExtItem::ValueOfPowerSource(INT acValue, INT dcValue) { return IsOnLinePower() ? acValue : dcValue; }

HKEY CZoltPSExtItem::OpenSchemeKey(UINT scheme, REGSAM access) {
  return std::make_unique<CZoltExtDllZtpiForVista>()->OpenSchemeKey(scheme, access);
}

DWORD CZoltPSExtItem::GetProhibitModification(UINT scheme) {
  HKEY key = OpenSchemeKey(scheme, KEY_READ);
  if (key == nullptr) return 0;
  BYTE data[sizeof(DWORD)] = {};
  DWORD size = sizeof(data);
  DWORD value = 0;
  if (RegQueryValueExW(key, u"ProhibitModification", nullptr, nullptr, data, &size) == ERROR_SUCCESS) {
    std::memcpy(&value, data, sizeof(value));
  }
  RegCloseKey(key);
  return value;
}

namespace {

INT PreferOSValues(CZoltPSExtItem& item, BOOL isAC, UINT scheme, INT acStored, INT dcStored,
                   void (*osValues)(const CGuid&, INT*, INT*)) {
  const CGuid guid = CPowerSchemeTable::GetInstance().IndexToGuid(scheme);
  if (guid == MissingSchemeGuid()) return isAC ? acStored : dcStored;
  INT acValue = 0;
  INT dcValue = 0;
  osValues(guid, &acValue, &dcValue);
  if (acValue != acStored || dcValue != dcStored) {
    HKEY key = CZoltPSExtItem::OpenSchemeKey(scheme, KEY_WRITE);
    if (key != nullptr) {
      item.CZoltPSExtItem::Save(key, scheme, acValue, dcValue);
      RegCloseKey(key);
    }
  }
  return isAC ? acValue : dcValue;
}

}  // namespace

INT CZoltPSExtItem::ReadSchemePreferringOS(BOOL isAC, UINT scheme, OSValuesOf osValues) {
  const INT acStored = CZoltPSExtItem::ReadFromScheme(TRUE, scheme);
  const INT dcStored = CZoltPSExtItem::ReadFromScheme(FALSE, scheme);
  return PreferOSValues(*this, isAC, scheme, acStored, dcStored, osValues);
}

INT CZoltPSExtItem::ReadKeyPreferringOS(HKEY key, BOOL isAC, OSValuesOf osValues) {
  const INT acStored = ReadStoredValue(key, TRUE);
  const INT dcStored = ReadStoredValue(key, FALSE);
  BYTE data[sizeof(DWORD)] = {0xFF, 0xFF, 0xFF, 0xFF};
  DWORD size = sizeof(data);
  DWORD schemeId = 0xFFFFFFFF;
  if (RegQueryValueExW(key, u"SchemeID", nullptr, nullptr, data, &size) == ERROR_SUCCESS) {
    std::memcpy(&schemeId, data, sizeof(schemeId));
  }
  return PreferOSValues(*this, isAC, schemeId, acStored, dcStored, osValues);
}
