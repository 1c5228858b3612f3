// The loader's plug-in points and test face. A component stands for a module
// file: the notebook registers the maker's and vendors' libraries as
// components; the host registers the driver module, a real shared object.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win_types.h"

namespace emu::loader {

struct Component {
  // A bare file name ("ZOXIF64V.Dll") matches that file in any folder; a full
  // path ("C:\Program Files\...\US\ZOXRT64V.dll") matches only that file and
  // wins over a bare name. Both compare without regard to case.
  std::u16string match;
  // Exports by name: functions or data.
  std::map<std::string, void*> exports;
  // The module's string table.
  std::map<UINT, std::u16string> strings;
  // Called with DLL_PROCESS_ATTACH on the first load and DLL_PROCESS_DETACH on
  // the last free; a FALSE answer to attach is followed by DLL_PROCESS_DETACH
  // and fails the load. What attach throws reaches the caller of LoadLibrary,
  // with nothing of the module left loaded.
  std::function<BOOL(HMODULE, DWORD reason)> dllMain;
};

// A component still needs its file on the emulated drive (files area) to load.
void RegisterComponent(Component component);

// A module backed by a real shared object: loading it opens the object (its
// static constructors run), then calls its exported DllMain with
// DLL_PROCESS_ATTACH (a FALSE answer is followed by DLL_PROCESS_DETACH, then
// the object is closed); the last free calls DllMain with DLL_PROCESS_DETACH
// and closes the object (its static destructors run). Exports are its symbols.
// A module still loaded when the process exits has its static destructors run
// at exit; the platform's own state is never destroyed, so they may still call it.
void RegisterNativeModule(std::u16string match, std::filesystem::path sharedObject);

// System modules (present in the system directory without a file of their own).
// Each is registered by the platform area that implements it ("POWRPROF.DLL").
void RegisterSystemModule(std::u16string fileName, std::map<std::string, void*> exports);
void RemoveSystemModule(const std::u16string& fileName);
void RemoveExport(const std::u16string& fileName, const std::string& exportName);

// The folder searched first for a name without a folder (the application's
// own folder); "C:\Windows\System32" by default, as for the host.
void SetApplicationDirectory(std::u16string directory);

// Observation.
int RefCount(const std::u16string& path);  // by full path, or by file name when unique; 0 when not loaded
bool IsLoaded(const std::u16string& path);
struct LoadAttempt {
  std::u16string requested;  // as the caller passed it
  DWORD flags = 0;
  std::u16string resolved;   // the full path that was tried last, empty when none
  bool loaded = false;
};
std::vector<LoadAttempt> LoadLog();

}  // namespace emu::loader
