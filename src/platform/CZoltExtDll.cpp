#include "platform/CZoltExtDll.h"

CZoltExtDll::~CZoltExtDll() { FreeModule(); }

FARPROC CZoltExtDll::FindExport(LPCSTR name) const {
  return m_hModule != nullptr ? GetProcAddress(m_hModule, name) : nullptr;
}

void CZoltExtDll::FreeModule() {
  if (m_hModule != nullptr) {
    FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }
}
