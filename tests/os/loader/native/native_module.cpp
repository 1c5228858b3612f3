// A native module that notes its life in the emulated environment variable
// NATIVE_EVENTS, so the tests see construction, attach, detach and destruction.
#include <string>

#include "emu/sysinfo.h"
#include "windows.h"

#ifndef NATIVE_ATTACH_RESULT
#define NATIVE_ATTACH_RESULT TRUE
#endif

namespace {

void note(const std::u16string& event) {
  WCHAR buffer[512];
  const DWORD n = GetEnvironmentVariableW(u"NATIVE_EVENTS", buffer, 512);
  std::u16string events = n > 0 && n < 512 ? std::u16string(buffer, n) + u" " : std::u16string();
  emu::sysinfo::SetEnvironmentVariable(u"NATIVE_EVENTS", events + event);
}

struct Lifetime {
  Lifetime() { note(u"ctor"); }
  ~Lifetime() { note(u"dtor"); }
} lifetime;

}  // namespace

extern "C" __attribute__((visibility("default"))) int NativeAnswer() { return 42; }

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // The loader must answer these from inside DllMain without deadlocking.
    const bool sees = GetModuleHandleW(u"native.dll") == self && GetProcAddress(self, "NativeAnswer") != nullptr;
    note(sees ? u"attach" : u"attach-blind");
    return NATIVE_ATTACH_RESULT;
  }
  if (reason == DLL_PROCESS_DETACH) note(u"detach");
  return TRUE;
}
