/*
 * Loads a module's strings and keeps the process-wide handle that says where the class library
 * takes its resources from. LoadStringW asks the module table about the handle it is given and
 * never consults the shared one, so a caller who wants that must pass the result of
 * AfxGetResourceHandle. The handle is atomic, so threads may set and read it without a lock.
 */
#include <atomic>
#include <mutex>

#include "loader/module_table.h"
#include "loader/resource_handle.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_loader.h"

using emu::loader_impl::ModuleTable;

namespace {

std::atomic<HINSTANCE>& resourceHandle() {
  static std::atomic<HINSTANCE> h{nullptr};
  return h;
}

}  // namespace

namespace emu::loader_impl {
void ResetResourceHandle() { resourceHandle() = nullptr; }
}  // namespace emu::loader_impl

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) {
    SetLastError(ERROR_NOACCESS);
    return 0;
  }
  const std::u16string* text = nullptr;
  if (!ModuleTable::Instance().StringOf(hInstance, uID, text)) {
    if (cchBufferMax > 0) lpBuffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (cchBufferMax == 0) {
    // The caller gets a read-only pointer into the module's table.
    *reinterpret_cast<LPCWSTR*>(lpBuffer) = text->c_str();
    return static_cast<int>(text->size());
  }
  // One unit is kept for the NUL: "Hello" into a buffer of 4 gives "Hel" and returns 3.
  const size_t n = std::min(text->size(), static_cast<size_t>(cchBufferMax - 1));
  text->copy(lpBuffer, n);
  lpBuffer[n] = 0;
  return static_cast<int>(n);
}

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE h = resourceHandle();
  // Until one is set, resources come from the process's own module.
  return h ? h : ModuleTable::Instance().ProcessModule();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { resourceHandle() = hInstResource; }
