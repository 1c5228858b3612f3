// The class library's string over UTF-16. Every member stays within the
// string: positions and counts out of range are clamped as the class library
// clamps them, and single-unit access out of range throws
// CInvalidArgException, as the class library does in release builds.
#pragma once
#include <string>
#include <string_view>

#include "afx_except.h"
#include "win_format.h"
#include "win_loader.h"
#include "win_types.h"

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text);  // NOLINT: implicit, as in the class library; null is empty
  // Exactly length units (NULs included); a null text or a negative length is empty.
  CString(LPCWSTR text, int length);
  CString(const std::u16string& text) : m_str(text) {}  // NOLINT
  CString(std::u16string_view text) : m_str(text) {}    // NOLINT
  explicit CString(WCHAR ch, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(WCHAR ch);

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  LPCWSTR GetString() const { return m_str.c_str(); }
  operator LPCWSTR() const { return m_str.c_str(); }  // NOLINT: implicit, as in the class library
  std::u16string_view View() const { return m_str; }
  std::u16string ToU16String() const { return m_str; }

  // Index GetLength() reads the terminator; beyond it throws.
  WCHAR GetAt(int index) const;
  WCHAR operator[](int index) const { return GetAt(index); }
  // Index must lie within the text.
  void SetAt(int index, WCHAR ch);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(WCHAR ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, WCHAR b);
  friend CString operator+(WCHAR a, const CString& b);

  // Ordinal; a null text compares as empty.
  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
  friend bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
  friend bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
  friend bool operator<(LPCWSTR a, const CString& b) { return b.Compare(a) > 0; }

  // Positions, or -1. A start outside the text finds nothing; an empty text is
  // found at start.
  int Find(WCHAR ch, int start = 0) const;
  int Find(LPCWSTR text, int start = 0) const;
  int ReverseFind(WCHAR ch) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(LPCWSTR set) const;
  CString SpanExcluding(LPCWSTR set) const;

  CString& MakeUpper();
  CString& MakeLower();
  // Without an argument they trim white space.
  CString& Trim();
  CString& Trim(WCHAR ch);
  CString& Trim(LPCWSTR set);
  CString& TrimLeft();
  CString& TrimLeft(WCHAR ch);
  CString& TrimLeft(LPCWSTR set);
  CString& TrimRight();
  CString& TrimRight(WCHAR ch);
  CString& TrimRight(LPCWSTR set);

  // They answer the number of replacements or removals.
  int Replace(WCHAR oldCh, WCHAR newCh);
  int Replace(LPCWSTR oldText, LPCWSTR newText);
  int Remove(WCHAR ch);
  // They answer the new length.
  int Insert(int index, WCHAR ch);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);

  // The next token from start, skipping leading delimiters; start moves past
  // it. At the end it answers empty and sets start to -1.
  CString Tokenize(LPCWSTR delimiters, int& start) const;

  // A writable buffer of at least minLength units plus the terminator's unit.
  LPWSTR GetBuffer(int minLength = 0);
  LPWSTR GetBufferSetLength(int length);
  // newLength -1 (or any negative) takes the text up to the first NUL within
  // the buffer; a larger length than the buffer is cut to it.
  void ReleaseBuffer(int newLength = -1);

  // FALSE and empty when the resource handle's module has no such string.
  BOOL LoadString(UINT id) {
    const WCHAR* text = nullptr;
    int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
      Empty();
      return FALSE;
    }
    m_str.assign(text, static_cast<size_t>(length));
    return TRUE;
  }

  // See win_format.h for what a format may say; a null format is empty.
  template <class... Args>
  void Format(LPCWSTR format, const Args&... args) {
    m_str = FormatText(format == nullptr ? std::u16string_view() : std::u16string_view(format), args...);
  }
  template <class... Args>
  void AppendFormat(LPCWSTR format, const Args&... args) {
    m_str += FormatText(format == nullptr ? std::u16string_view() : std::u16string_view(format), args...);
  }

 private:
  std::u16string m_str;
};
