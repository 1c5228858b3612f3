#include <algorithm>

#include "afx_string.h"
#include "win_string.h"

namespace {

std::u16string_view ViewOf(LPCWSTR text) { return text == nullptr ? std::u16string_view() : std::u16string_view(text); }

bool IsWhiteSpace(WCHAR c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

size_t Clamp(int value, size_t max) { return value < 0 ? 0 : std::min(static_cast<size_t>(value), max); }

}  // namespace

CString::CString(LPCWSTR text) : m_str(ViewOf(text)) {}

CString::CString(LPCWSTR text, int length) {
  if (text != nullptr && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(WCHAR ch, int repeat) : m_str(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

CString& CString::operator=(LPCWSTR text) {
  m_str = ViewOf(text);
  return *this;
}

CString& CString::operator=(WCHAR ch) {
  m_str.assign(1, ch);
  return *this;
}

WCHAR CString::GetAt(int index) const {
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return m_str.c_str()[index];
}

void CString::SetAt(int index, WCHAR ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  m_str[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  m_str += text.m_str;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  m_str += ViewOf(text);
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  m_str += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
CString operator+(const CString& a, LPCWSTR b) { return CString(a.m_str + std::u16string(ViewOf(b))); }
CString operator+(LPCWSTR a, const CString& b) { return CString(std::u16string(ViewOf(a)) + b.m_str); }
CString operator+(const CString& a, WCHAR b) { return CString(a.m_str + b); }
CString operator+(WCHAR a, const CString& b) { return CString(a + b.m_str); }

int CString::Compare(LPCWSTR text) const {
  int c = std::u16string_view(m_str).compare(ViewOf(text));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCWSTR text) const { return ::CompareNoCase(m_str, ViewOf(text)); }

int CString::Find(WCHAR ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = m_str.find(ch, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR text, int start) const {
  if (text == nullptr || start < 0 || start > GetLength()) return -1;
  size_t at = m_str.find(text, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
  size_t at = m_str.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const { return CString(m_str.substr(0, Clamp(count, m_str.size()))); }

CString CString::Right(int count) const {
  size_t n = Clamp(count, m_str.size());
  return CString(m_str.substr(m_str.size() - n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  size_t from = Clamp(first, m_str.size());
  return CString(m_str.substr(from, Clamp(count, m_str.size() - from)));
}

CString CString::SpanIncluding(LPCWSTR set) const {
  size_t n = m_str.find_first_not_of(ViewOf(set));
  return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(LPCWSTR set) const {
  size_t n = m_str.find_first_of(ViewOf(set));
  return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString& CString::MakeUpper() {
  m_str = ToUpper(m_str);
  return *this;
}

CString& CString::MakeLower() {
  m_str = ToLower(m_str);
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(WCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCWSTR set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
  m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(), IsWhiteSpace));
  return *this;
}

CString& CString::TrimLeft(WCHAR ch) { return TrimLeft(std::u16string(1, ch).c_str()); }

CString& CString::TrimLeft(LPCWSTR set) {
  size_t n = m_str.find_first_not_of(ViewOf(set));
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(), IsWhiteSpace).base(), m_str.end());
  return *this;
}

CString& CString::TrimRight(WCHAR ch) { return TrimRight(std::u16string(1, ch).c_str()); }

CString& CString::TrimRight(LPCWSTR set) {
  size_t last = m_str.find_last_not_of(ViewOf(set));
  m_str.erase(last == std::u16string::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(WCHAR oldCh, WCHAR newCh) {
  int count = 0;
  for (auto& c : m_str)
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
  std::u16string_view from = ViewOf(oldText), to = ViewOf(newText);
  if (from.empty()) return 0;
  std::u16string result;
  int count = 0;
  size_t pos = 0;
  for (size_t at; (at = m_str.find(from, pos)) != std::u16string::npos; pos = at + from.size()) {
    result.append(m_str, pos, at - pos).append(to);
    ++count;
  }
  result.append(m_str, pos);
  m_str = std::move(result);
  return count;
}

int CString::Remove(WCHAR ch) {
  auto n = std::erase(m_str, ch);
  return static_cast<int>(n);
}

int CString::Insert(int index, WCHAR ch) {
  m_str.insert(Clamp(index, m_str.size()), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
  m_str.insert(Clamp(index, m_str.size()), ViewOf(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  size_t from = Clamp(index, m_str.size());
  m_str.erase(from, Clamp(count, m_str.size() - from));
  return GetLength();
}

CString CString::Tokenize(LPCWSTR delimiters, int& start) const {
  std::u16string_view set = ViewOf(delimiters);
  if (start >= 0 && static_cast<size_t>(start) < m_str.size()) {
    size_t from = set.empty() ? static_cast<size_t>(start) : m_str.find_first_not_of(set, static_cast<size_t>(start));
    if (from != std::u16string::npos) {
      size_t end = set.empty() ? std::u16string::npos : m_str.find_first_of(set, from);
      if (end == std::u16string::npos) end = m_str.size();
      start = static_cast<int>(end + 1);
      return CString(m_str.substr(from, end - from));
    }
  }
  start = -1;
  return CString();
}

LPWSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  m_str.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  size_t n =
      newLength < 0 ? wcsnlen16(m_str.data(), m_str.size()) : std::min(static_cast<size_t>(newLength), m_str.size());
  m_str.resize(n);
}
