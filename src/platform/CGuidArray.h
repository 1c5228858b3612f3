// A list of GUIDs that owns its elements.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"

class CGuidArray {
 public:
  CGuidArray();
  CGuidArray(const CGuidArray&) = delete;
  CGuidArray& operator=(const CGuidArray&) = delete;
  // Deletes every element.
  virtual ~CGuidArray();

  // The array takes the element over, also when adding it throws.
  INT_PTR Add(CGuid* guid);
  INT_PTR GetSize() const { return m_guids.GetSize(); }
  CGuid* GetAt(INT_PTR index) const { return m_guids.GetAt(index); }
  // Deletes every element, then empties the array.
  void RemoveAll();

 private:
  CTypedPtrArray<CPtrArray, CGuid*> m_guids;
};
