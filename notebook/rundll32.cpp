#include "rundll32.h"

#include <string>

#include "emu/processes.h"
#include "program_arguments.h"
#include "windows.h"

namespace notebook {
namespace {

using EntryPoint = void(CALLBACK*)(HWND, HINSTANCE, LPSTR, int);

// An unquoted library path ends at the first blank or comma, as the real tool
// reads it, so a path with a blank in it only works quoted.
DWORD Run(const std::u16string& commandLine) {
  size_t i = ArgumentStart(commandLine);
  std::u16string library;
  if (i < commandLine.size() && commandLine[i] == u'"') {
    const size_t close = commandLine.find(u'"', i + 1);
    if (close == std::u16string::npos) return 1;
    library = commandLine.substr(i + 1, close - i - 1);
    i = close + 1;
  } else {
    const size_t end = commandLine.find_first_of(u" \t,", i);
    library = commandLine.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
    i = end == std::u16string::npos ? commandLine.size() : end;
  }
  if (library.empty() || i >= commandLine.size() || commandLine[i] != u',') return 1;
  const size_t entryEnd = commandLine.find_first_of(u" \t", i + 1);
  const std::string entry =
      ToUtf8(commandLine.substr(i + 1, entryEnd == std::u16string::npos ? std::u16string::npos : entryEnd - i - 1));
  HMODULE module = LoadLibraryW(library.c_str());
  if (module == nullptr) return 1;
  const auto call = ProcAs<EntryPoint>(GetProcAddress(module, entry.c_str()));
  char noArguments[] = "";
  if (call != nullptr) call(nullptr, module, noArguments, SW_SHOWNORMAL);
  FreeLibrary(module);
  return call != nullptr ? 0 : 1;
}

}  // namespace

void InstallRundll32() { emu::processes::RegisterProgram({kRundll32Path, &Run}); }

}  // namespace notebook
