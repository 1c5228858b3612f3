// A native module that, like the driver's controller, maps a view of a named
// mapping at attach and unmaps it from a static object's destructor, so that
// a program exiting with the module loaded shows whether the platform's
// tables are still there when the module's static objects go.
#include <cstdio>

#include "windows.h"

namespace {

struct HeldView {
  HANDLE mapping = nullptr;
  void* view = nullptr;
  ~HeldView() {
    if (view == nullptr) return;
    const BOOL unmapped = UnmapViewOfFile(view);
    const BOOL closed = CloseHandle(mapping);
    std::printf("view unmapped %d, mapping closed %d\n", unmapped, closed);
    std::fflush(stdout);
  }
} held;

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  held.mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, u"Global\\HeldAtExit");
  if (held.mapping == nullptr) return FALSE;
  held.view = MapViewOfFile(held.mapping, FILE_MAP_ALL_ACCESS, 0, 0, 16);
  return held.view != nullptr;
}
