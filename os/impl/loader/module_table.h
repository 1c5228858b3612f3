// The process's modules: what is loaded, by whom it is backed, and how many
// loads each has. One lock guards the table; DllMain runs outside it.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emu/loader.h"

namespace emu::loader_impl {

using loader::Component;
using loader::LoadAttempt;

enum class Backing { Process, System, Component, Native };
enum class Phase { Attaching, Ready, Detaching };

struct Module {
  HMODULE handle = nullptr;
  std::u16string path;      // full Windows path
  std::u16string fileName;  // its last component
  Backing backing = Backing::Component;
  Phase phase = Phase::Ready;
  std::thread::id busyThread;  // the thread running attach or detach
  int refs = 0;
  std::map<std::string, void*> exports;
  std::map<UINT, std::u16string> strings;
  std::function<BOOL(HMODULE, DWORD)> dllMain;
  void* native = nullptr;  // dlopen handle
};

// What a path may load as, registered by the notebook, the host or the tests.
struct Backer {
  Backing backing = Backing::Component;
  Component component;
  std::filesystem::path sharedObject;
};

class ModuleTable {
 public:
  static ModuleTable& Instance();

  HMODULE Load(const std::u16string& requested, DWORD flags);
  BOOL Free(HMODULE h);
  // Null when no module of that name or path is loaded.
  HMODULE Find(const std::u16string& name);
  void* Export(HMODULE h, const std::string& name, DWORD& error);
  // Copies what the caller needs while the lock is held.
  bool PathOf(HMODULE h, std::u16string& path);
  bool StringOf(HMODULE h, UINT id, const std::u16string*& text);
  bool IsModule(HMODULE h);
  HMODULE ProcessModule();

  void AddBacker(std::u16string match, Backer backer);
  void RegisterSystem(std::u16string fileName, std::map<std::string, void*> exports);
  void RemoveSystem(const std::u16string& fileName);
  void RemoveExport(const std::u16string& fileName, const std::string& exportName);
  void SetApplicationDirectory(std::u16string dir);
  std::u16string ApplicationDirectory();

  int RefCount(const std::u16string& path);
  std::vector<LoadAttempt> Log();
  void Reset();

 private:
  ModuleTable();
  struct Found;
  // Looks for a loadable module at a full path; the table lock is held.
  bool tryPath(const std::u16string& full, Found& found);
  bool resolveRequest(const std::u16string& requested, DWORD flags, Found& found, std::u16string& lastTried);
  std::shared_ptr<Module> byKey(const std::u16string& key);
  std::shared_ptr<Module> byHandle(HMODULE h);
  HMODULE nextHandle();
  void installSystemModules();
  // Runs the module's attach (opening its shared object first); the table lock
  // is not held. Answers 0 or the load's error.
  DWORD attach(const std::shared_ptr<Module>& m, const Backer& backer);
  void unloadNative(const std::shared_ptr<Module>& m);

  std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::u16string, std::shared_ptr<Module>> modules_;  // by upper-cased full path
  std::vector<std::pair<std::u16string, Backer>> backers_;
  std::map<std::u16string, std::pair<std::u16string, std::map<std::string, void*>>> defaultSystem_;  // by upper name
  std::map<std::u16string, std::pair<std::u16string, std::map<std::string, void*>>> system_;
  std::set<std::pair<std::u16string, std::string>> removedExports_;
  std::vector<LoadAttempt> log_;
  std::u16string applicationDirectory_;
  std::shared_ptr<Module> process_;
  UINT_PTR nextHandle_ = 0;
  bool resetOnce_ = false;
};

}  // namespace emu::loader_impl
