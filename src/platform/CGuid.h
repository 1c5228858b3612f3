// A GUID held by value, as the power-scheme layer passes scheme, subgroup and
// setting identifiers around.
#pragma once
#include "afx.h"

class CGuid {
 public:
  CGuid();
  CGuid(const CGuid& other);
  explicit CGuid(const GUID& value);
  CGuid& operator=(const CGuid& other);
  virtual ~CGuid();

  // Upper-case registry form without braces.
  CString ToString() const;
  const GUID& Value() const { return m_guid; }

  friend bool operator==(const CGuid& a, const CGuid& b) { return IsEqualGUID(a.m_guid, b.m_guid); }
  friend bool operator!=(const CGuid& a, const CGuid& b) { return !(a == b); }

 private:
  GUID m_guid;
};
