// The class library's collections over the standard containers. An index out of
// range throws CInvalidArgException, as the class library does in release builds.
#pragma once
#include <map>
#include <type_traits>
#include <vector>

#include "afx_except.h"
#include "afx_string.h"
#include "win_types.h"

ZOLT_DECLARE_HANDLE(POSITION);

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty() ? TRUE : FALSE; }
  // The growth step of the class library's signature is left to the vector.
  void SetSize(INT_PTR newSize, INT_PTR /*growBy*/ = -1) {
    if (newSize < 0) AfxThrowInvalidArgException();
    m_items.resize(static_cast<size_t>(newSize));
  }
  INT_PTR Add(ARG_TYPE element) {
    m_items.push_back(element);
    return GetUpperBound();
  }
  const TYPE& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { m_items[Checked(index)] = element; }
  TYPE& ElementAt(INT_PTR index) { return m_items[Checked(index)]; }
  const TYPE& ElementAt(INT_PTR index) const { return m_items[Checked(index)]; }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  // An index at or past the end first grows the array to it, as the class library does.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count < 0) AfxThrowInvalidArgException();
    TYPE copy = element;  // element may refer into the array, which may move
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) AfxThrowInvalidArgException();
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }
  void RemoveAll() { m_items.clear(); }
  // Answers the index of the first appended element.
  INT_PTR Append(const CArray& source) {
    INT_PTR first = GetSize();
    if (&source == this) {
      std::vector<TYPE> copy = m_items;
      m_items.insert(m_items.end(), copy.begin(), copy.end());
    } else {
      m_items.insert(m_items.end(), source.m_items.begin(), source.m_items.end());
    }
    return first;
  }
  void Copy(const CArray& source) {
    if (&source != this) m_items = source.m_items;
  }
  TYPE* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
  const TYPE* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }

 private:
  size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }
  std::vector<TYPE> m_items;
};

class CPtrArray : public CArray<void*, void*> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CStringArray : public CArray<CString, const CString&> {};

// A pointer array of one pointer type over CPtrArray. Elements are stored as
// void*, so writable access goes through a small reference object rather than
// a reinterpreted reference.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
  static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArray holds pointers");

 public:
  class Ref {
   public:
    explicit Ref(void*& slot) : m_slot(slot) {}
    operator TYPE() const { return static_cast<TYPE>(m_slot); }  // NOLINT: stands for the element
    Ref& operator=(TYPE value) {
      m_slot = value;
      return *this;
    }
    TYPE operator->() const { return static_cast<TYPE>(m_slot); }

   private:
    void*& m_slot;
  };

  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
  Ref ElementAt(INT_PTR index) { return Ref(BASE_CLASS::ElementAt(index)); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  Ref operator[](INT_PTR index) { return ElementAt(index); }
  void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
  INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
  void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, element, count); }
};

// A map in key order. POSITION names the next association and stays valid
// until that association is removed; removing the key GetNextAssoc has just
// returned is therefore safe while iterating.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_items.empty() ? TRUE : FALSE; }
  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    auto it = m_items.find(KEY(key));
    if (it == m_items.end()) return FALSE;
    value = it->second;
    return TRUE;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { m_items.insert_or_assign(KEY(key), VALUE(value)); }
  VALUE& operator[](ARG_KEY key) { return m_items[KEY(key)]; }
  BOOL RemoveKey(ARG_KEY key) { return m_items.erase(KEY(key)) != 0 ? TRUE : FALSE; }
  void RemoveAll() { m_items.clear(); }
  POSITION GetStartPosition() const { return m_items.empty() ? nullptr : ToPosition(*m_items.begin()); }
  void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
    if (position == nullptr) AfxThrowInvalidArgException();
    const auto& entry = *reinterpret_cast<const Entry*>(position);
    auto it = m_items.find(entry.first);
    if (it == m_items.end() || &*it != &entry) AfxThrowInvalidArgException();
    key = it->first;
    value = it->second;
    ++it;
    position = it == m_items.end() ? nullptr : ToPosition(*it);
  }

 private:
  using Entry = typename std::map<KEY, VALUE>::value_type;
  static POSITION ToPosition(const Entry& entry) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&entry)); }
  std::map<KEY, VALUE> m_items;
};
