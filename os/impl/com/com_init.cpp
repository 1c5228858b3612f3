#include <cstdlib>

#include "emu/machine.h"
#include "win_com.h"

namespace {

struct ThreadCom {
  int count = 0;
  DWORD model = COINIT_MULTITHREADED;
};

ThreadCom& ThisThread() {
  thread_local ThreadCom state;
  return state;
}

// Only the resetting thread's state can be reached; that is the test's own
// thread, where a case that forgot CoUninitialize would leak into the next.
const bool kRegistered = [] {
  emu::RegisterArea({.name = "com", .rank = 0, .reset = [] { ThisThread() = ThreadCom{}; }});
  return true;
}();

}  // namespace

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  constexpr DWORD kKnown = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
  if (pvReserved != nullptr || (dwCoInit & ~kKnown) != 0) return E_INVALIDARG;
  DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
  ThreadCom& state = ThisThread();
  if (state.count > 0 && state.model != model) return RPC_E_CHANGED_MODE;
  state.model = model;
  return state.count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  ThreadCom& state = ThisThread();
  if (state.count > 0) --state.count;
}

HRESULT CoGetApartmentType(APTTYPE* pAptType, APTTYPEQUALIFIER* pAptQualifier) {
  if (pAptType == nullptr || pAptQualifier == nullptr) return E_INVALIDARG;
  *pAptQualifier = APTTYPEQUALIFIER_NONE;
  const ThreadCom& state = ThisThread();
  if (state.count == 0) {
    *pAptType = APTTYPE_CURRENT;
    return CO_E_NOTINITIALIZED;
  }
  *pAptType = state.model == COINIT_APARTMENTTHREADED ? APTTYPE_STA : APTTYPE_MTA;
  return S_OK;
}

LPVOID CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb == 0 ? 1 : cb); }

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
