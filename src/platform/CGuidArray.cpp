#include "platform/CGuidArray.h"

CGuidArray::CGuidArray() = default;

CGuidArray::~CGuidArray() { RemoveAll(); }

INT_PTR CGuidArray::Add(CGuid* guid) {
  try {
    return m_guids.Add(guid);
  } catch (...) {
    delete guid;
    throw;
  }
}

void CGuidArray::RemoveAll() {
  for (INT_PTR i = 0; i < m_guids.GetSize(); ++i) delete m_guids.GetAt(i);
  m_guids.RemoveAll();
}
