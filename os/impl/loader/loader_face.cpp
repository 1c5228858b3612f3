/*
 * Lets tests and other areas decide what the loader can find, and look at what it did. Each call
 * passes straight to the one module table, which does its own locking.
 */
#include "emu/loader.h"
#include "loader/module_table.h"

namespace emu::loader {

using loader_impl::Backer;
using loader_impl::Backing;
using loader_impl::ModuleTable;

void RegisterComponent(Component component) {
  // The name is copied out first because the component is then moved whole into the backer.
  std::u16string match = component.match;
  ModuleTable::Instance().AddBacker(std::move(match), Backer{Backing::Component, std::move(component), {}});
}

void RegisterNativeModule(std::u16string match, std::filesystem::path sharedObject) {
  // The shared object is not opened here; that waits until a load picks this backer.
  ModuleTable::Instance().AddBacker(std::move(match), Backer{Backing::Native, {}, std::move(sharedObject)});
}

void RegisterSystemModule(std::u16string fileName, std::map<std::string, void*> exports) {
  ModuleTable::Instance().RegisterSystem(std::move(fileName), std::move(exports));
}

void RemoveSystemModule(const std::u16string& fileName) { ModuleTable::Instance().RemoveSystem(fileName); }

void RemoveExport(const std::u16string& fileName, const std::string& exportName) {
  ModuleTable::Instance().RemoveExport(fileName, exportName);
}

void SetApplicationDirectory(std::u16string directory) {
  ModuleTable::Instance().SetApplicationDirectory(std::move(directory));
}

int RefCount(const std::u16string& path) { return ModuleTable::Instance().RefCount(path); }

// A bare file name shared by two loaded modules counts as 0 and so reads as not loaded; a full
// path tells them apart.
bool IsLoaded(const std::u16string& path) { return RefCount(path) > 0; }

std::vector<LoadAttempt> LoadLog() { return ModuleTable::Instance().Log(); }

}  // namespace emu::loader
