#include "platform/CZoltExtDllNvapi.h"

namespace {
constexpr WCHAR kInterfaceLibrary[] = u"nvapi64.dll";
constexpr char kQueryExport[] = "NvAPI_QueryEntryPoint";
}  // namespace

CZoltExtDllNvapi* CZoltExtDllNvapi::GetInstance() {
  static CZoltExtDllNvapi instance;
  return &instance;
}

CZoltExtDllNvapi::CZoltExtDllNvapi() {
  // By bare name only from the system directory: a copy planted beside the
  // process or in the working folder is never taken.
  m_interfaceLibrary = LoadLibraryExW(kInterfaceLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (m_interfaceLibrary == nullptr) return;
  m_query = ProcAs<QueryFn>(GetProcAddress(m_interfaceLibrary, kQueryExport));
  const auto initialize = reinterpret_cast<StatusFn>(Lookup(kInitializeId));
  if (initialize != nullptr && initialize() == 0) {
    m_initialized = 1;
    return;
  }
  m_query = nullptr;
  FreeLibrary(m_interfaceLibrary);
  m_interfaceLibrary = nullptr;
}

CZoltExtDllNvapi::~CZoltExtDllNvapi() {
  if (m_initialized == 1) {
    if (const auto unload = reinterpret_cast<StatusFn>(Lookup(kUnloadId))) unload();
    FreeLibrary(m_interfaceLibrary);
  }
}

void* CZoltExtDllNvapi::QueryInterface(DWORD id) const { return m_initialized == 1 ? Lookup(id) : nullptr; }

void* CZoltExtDllNvapi::Lookup(DWORD id) const { return m_query != nullptr ? m_query(id) : nullptr; }
