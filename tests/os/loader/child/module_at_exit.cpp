// A program that loads one native module and exits with it still loaded, as
// a host process ends without unloading its driver: the module's static
// objects are destroyed at exit, after main has returned. Nothing else of the
// platform is touched first, so the tables the module uses are made during
// its attach, after its own static objects.
#include <cstdio>

#include "emu/files.h"
#include "emu/loader.h"
#include "windows.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: module_at_exit <shared object>\n");
    return 2;
  }
  constexpr char16_t kPath[] = u"C:\\Modules\\module.dll";
  emu::loader::RegisterNativeModule(kPath, argv[1]);
  if (!emu::files::PutBytes(kPath, "MZ") || LoadLibraryW(kPath) == nullptr) {
    std::fprintf(stderr, "module_at_exit: the module did not load\n");
    return 3;
  }
  std::printf("loaded\n");
  std::fflush(stdout);
  return 0;
}
