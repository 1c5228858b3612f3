/*
 * Finds, attaches, counts and unloads modules, keyed by upper-cased full path. Load resolves a
 * request to a loaded module or to a file with a registered backer, enters a new module as
 * Attaching, runs its entry point and then marks it Ready; Free takes the reverse way through
 * Detaching. One lock guards the tables but is released while module code runs, since that code
 * may call back in. The phase and busy thread stand in for the lock meanwhile, and other threads
 * wait on changed_.
 */
#include "loader/module_table.h"

#include <dlfcn.h>

#include "files/drive_path.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_loader.h"
#include "win_string.h"
#include "win_sysinfo.h"

namespace emu::loader_impl {
namespace {

using NativeDllMain = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// A drive colon counts as a folder, so "c:x.dll" is resolved as a path and not searched for.
bool hasFolder(std::u16string_view name) { return name.find_first_of(u"\\/:") != std::u16string_view::npos; }

std::u16string lastComponent(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// A name without an extension is a ".dll"; a trailing dot says "no extension".
std::u16string withExtension(std::u16string name) {
  // So "foo" becomes "foo.dll", "foo." becomes "foo", and "foo.bar" stays as it is.
  if (!name.empty() && name.back() == u'.') {
    name.pop_back();
    return name;
  }
  if (name.find(u'.') == std::u16string::npos) name += u".dll";
  return name;
}

std::u16string fullPathOf(std::u16string_view path) {
  const auto r = files_impl::Resolve(path);
  // Empty stands for a path that can't be resolved.
  return r.error ? std::u16string() : r.full;
}

void* symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

BOOL callNative(void* dl, HMODULE h, DWORD reason) {
  auto entry = reinterpret_cast<NativeDllMain>(symbol(dl, "DllMain"));
  // A library without a DllMain counts as having agreed.
  return entry ? entry(h, reason, nullptr) : TRUE;
}

}  // namespace

// The outcome of a search: either a module already in the table, or the full path and backer from
// which to make a new one.
struct ModuleTable::Found {
  std::shared_ptr<Module> existing;
  std::u16string full;
  Backer backer;
};

ModuleTable& ModuleTable::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static ModuleTable& table = *new ModuleTable;
  return table;
}

ModuleTable::ModuleTable() : applicationDirectory_(files_impl::kSystemDirectory) {
  // The process module is kept out of modules_, so searches by name or path don't meet it;
  // byHandle answers it specially.
  process_ = std::make_shared<Module>();
  process_->handle = nextHandle();
  process_->backing = Backing::Process;
  process_->refs = 1;
  // The system's own lookups by name; the other system modules start empty and
  // gain their exports from the areas that implement them.
  const std::map<std::string, void*> kernel32 = {
      {"GetNativeSystemInfo", reinterpret_cast<void*>(&GetNativeSystemInfo)},
      {"GetSystemInfo", reinterpret_cast<void*>(&GetSystemInfo)},
      {"IsWow64Process", reinterpret_cast<void*>(&IsWow64Process)},
      {"GetVersionExW", reinterpret_cast<void*>(&GetVersionExW)},
  };
  std::lock_guard g(lock_);
  for (const auto& [name, exports] : std::vector<std::pair<std::u16string, std::map<std::string, void*>>>{
           {u"Kernel32.dll", kernel32}, {u"KernelBase.dll", {}}, {u"User32.dll", {}}, {u"Advapi32.dll", {}},
           {u"POWRPROF.DLL", {}}}) {
    defaultSystem_[ToUpper(name)] = {name, exports};
  }
  // system_ is the working copy that tests may change; defaultSystem_ is what Reset goes back to.
  system_ = defaultSystem_;
  installSystemModules();
}

HMODULE ModuleTable::nextHandle() {
  // Spaced like image bases and never reused, so a stale handle names nothing.
  ++nextHandle_;
  return reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x180000000ull + nextHandle_ * 0x100000ull));
}

// Call with the lock held. It may be run again at any time: modules already present keep their
// handles and counts, and only the absent ones are added. Exports are not copied into the module,
// as Export reads them from system_.
void ModuleTable::installSystemModules() {
  for (const auto& [upper, entry] : system_) {
    const std::u16string path = std::u16string(files_impl::kSystemDirectory) + u"\\" + entry.first;
    const std::u16string key = ToUpper(path);
    if (modules_.count(key)) continue;
    auto m = std::make_shared<Module>();
    m->handle = nextHandle();
    m->path = path;
    m->fileName = entry.first;
    m->backing = Backing::System;
    m->refs = 1;  // pinned: mapped into every process
    modules_[key] = m;
  }
}

std::shared_ptr<Module> ModuleTable::byKey(const std::u16string& key) {
  auto it = modules_.find(key);
  return it == modules_.end() ? nullptr : it->second;
}

std::shared_ptr<Module> ModuleTable::byHandle(HMODULE h) {
  // Null means the process itself, as in GetModuleHandle. Callers for whom null is an error must
  // test for it themselves.
  if (h == nullptr || h == process_->handle) return process_;
  for (const auto& [key, m] : modules_)
    if (m->handle == h) return m;
  return nullptr;
}

// A module already loaded from this path is taken without looking at the file. Otherwise the file
// must exist and some backer must match it; a file alone is not enough.
bool ModuleTable::tryPath(const std::u16string& full, Found& found) {
  if (auto m = byKey(ToUpper(full))) {
    found.existing = m;
    return true;
  }
  const auto file = files_impl::Resolve(full);
  if (file.error || !file.exists || file.isDirectory) return false;
  const std::u16string name = lastComponent(full);
  // A bare-name match is only remembered, because an older full-path registration may still follow
  // in the scan. With the full path of a.dll registered first and plain "a.dll" second, the full
  // path still wins.
  const Backer* byName = nullptr;
  // The latest registration wins; a full-path match wins over a bare name.
  for (auto it = backers_.rbegin(); it != backers_.rend(); ++it) {
    if (hasFolder(it->first)) {
      if (EqualsNoCase(fullPathOf(it->first), full)) {
        found.backer = it->second;
        found.full = full;
        return true;
      }
    } else if (!byName && EqualsNoCase(it->first, name)) {
      byName = &it->second;
    }
  }
  if (!byName) return false;
  found.backer = *byName;
  found.full = full;
  return true;
}

// lastTried receives the last path looked at, even on failure, and ends up in the load log.
bool ModuleTable::resolveRequest(const std::u16string& requested, DWORD flags, Found& found, std::u16string& lastTried) {
  if (requested.empty()) return false;
  if (hasFolder(requested)) {
    // A request with a folder is tried at that one place: no search, and no extension added.
    lastTried = fullPathOf(requested);
    return !lastTried.empty() && tryPath(lastTried, found);
  }
  const std::u16string name = withExtension(requested);
  constexpr DWORD kSearchFlags =
      LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  std::vector<std::u16string> dirs;
  // Explicit search flags skip the match by name among loaded modules, so only the chosen
  // directories decide. A loaded module is then reused only if it lies in one of them.
  if (flags & kSearchFlags) {
    if (flags & (LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
      dirs.push_back(applicationDirectory_);
    if (flags & (LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
      dirs.emplace_back(files_impl::kSystemDirectory);
  } else {
    for (const auto& [key, m] : modules_)
      if (EqualsNoCase(m->fileName, name)) {
        found.existing = m;
        lastTried = m->path;
        return true;
      }
    dirs = {applicationDirectory_, std::u16string(files_impl::kSystemDirectory),
            std::u16string(files_impl::kWindowsDirectory), files_impl::CurrentDirectory()};
  }
  for (const auto& dir : dirs) {
    lastTried = fullPathOf(dir + u"\\" + name);
    if (!lastTried.empty() && tryPath(lastTried, found)) return true;
  }
  return false;
}

// Answers a handle with one reference added, or null with the last error set. An exception from
// the module's entry point passes through to the caller.
HMODULE ModuleTable::Load(const std::u16string& requested, DWORD flags) {
  std::unique_lock lk(lock_);
  LoadAttempt attempt{requested, flags, {}, false};
  // Call with the lock held, as it appends to the log.
  const auto finish = [&](HMODULE h, DWORD error) {
    attempt.loaded = h != nullptr;
    log_.push_back(attempt);
    if (!h) SetLastError(error);
    return h;
  };
  // Each wait is followed by a fresh search, because the module waited for may have become ready,
  // failed or gone.
  for (;;) {
    Found found;
    const bool ok = resolveRequest(requested, flags, found, attempt.resolved);
    if (!ok) return finish(nullptr, ERROR_MOD_NOT_FOUND);
    if (auto m = found.existing) {
      const bool mine = m->busyThread == std::this_thread::get_id();
      // A module whose own attach loads it again gets another reference here; waiting would block
      // the thread on itself.
      if (m->phase == Phase::Ready || (m->phase == Phase::Attaching && mine)) {
        ++m->refs;
        return finish(m->handle, 0);
      }
      // Likewise a module can't wait for its own detach to finish, so the load is refused.
      if (m->phase == Phase::Detaching && mine) return finish(nullptr, ERROR_MOD_NOT_FOUND);
      // Attach and detach of one module never overlap: wait for the other thread's.
      changed_.wait(lk);
      continue;
    }
    auto m = std::make_shared<Module>();
    m->handle = nextHandle();
    m->path = found.full;
    m->fileName = lastComponent(found.full);
    m->backing = found.backer.backing;
    m->phase = Phase::Attaching;
    m->busyThread = std::this_thread::get_id();
    m->refs = 1;
    m->exports = found.backer.component.exports;
    m->strings = found.backer.component.strings;
    m->dllMain = found.backer.component.dllMain;
    const std::u16string key = ToUpper(m->path);
    // The entry goes in before the attach runs, so that a second thread asking for the same path
    // finds it and waits instead of attaching a second copy.
    modules_[key] = m;
    lk.unlock();

    // An attach that throws leaves the table as a refused one would, and the
    // exception goes on to the caller of LoadLibrary.
    const auto forget = [&] {
      m->busyThread = {};
      m->native = nullptr;
      // The lock was released during the attach, and a Reset may have emptied the table since. The
      // comparison keeps a newer module under the same key from being erased.
      if (byKey(key) == m) modules_.erase(key);
      changed_.notify_all();
    };
    DWORD error = 0;
    try {
      error = attach(m, found.backer);
    } catch (...) {
      lk.lock();
      forget();
      throw;
    }

    lk.lock();
    if (error) {
      forget();
      return finish(nullptr, error);
    }
    m->busyThread = {};
    // Waiters can't run until the lock is released, by which time the phase below is Ready.
    changed_.notify_all();
    m->phase = Phase::Ready;
    return finish(m->handle, 0);
  }
}

// Runs without the lock and answers 0 or the error to report. A component without an entry point
// attaches at once.
DWORD ModuleTable::attach(const std::shared_ptr<Module>& m, const Backer& backer) {
  if (m->backing != Backing::Native) {
    if (!m->dllMain || m->dllMain(m->handle, DLL_PROCESS_ATTACH)) return 0;
    // As Windows' loader does: a refused attach is followed by the detach, so
    // the module can undo what its attach did before it goes.
    m->dllMain(m->handle, DLL_PROCESS_DETACH);
    return ERROR_DLL_INIT_FAILED;
  }
  void* dl = ::dlopen(backer.sharedObject.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) return ERROR_MOD_NOT_FOUND;
  {
    std::lock_guard g(lock_);
    // Set before DllMain runs, so that exports can already be looked up from inside the attach.
    // The lock is needed because Export reads this field under it.
    m->native = dl;
  }
  bool attached = false;
  try {
    attached = callNative(dl, m->handle, DLL_PROCESS_ATTACH);
    if (!attached) callNative(dl, m->handle, DLL_PROCESS_DETACH);
  } catch (...) {
    ::dlclose(dl);
    throw;
  }
  if (attached) return 0;
  ::dlclose(dl);
  return ERROR_DLL_INIT_FAILED;
}

BOOL ModuleTable::Free(HMODULE h) {
  std::unique_lock lk(lock_);
  auto m = byHandle(h);
  if (!m || h == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // Only the last reference to a Ready module goes on to the detach. From 3 the count drops to 2
  // and the call is done; process and system modules stop at 1 and are never unloaded. A module in
  // the middle of attaching or detaching is not unloaded either.
  if (m->backing == Backing::Process || m->backing == Backing::System || m->refs > 1 || m->phase != Phase::Ready) {
    if (m->refs > 1) --m->refs;
    return TRUE;
  }
  m->refs = 0;
  // From here other threads that load this path wait, and RefCount answers 0.
  m->phase = Phase::Detaching;
  m->busyThread = std::this_thread::get_id();
  lk.unlock();
  if (m->backing == Backing::Native) {
    unloadNative(m);
  } else if (m->dllMain) {
    m->dllMain(m->handle, DLL_PROCESS_DETACH);
  }
  lk.lock();
  const std::u16string key = ToUpper(m->path);
  if (byKey(key) == m) modules_.erase(key);
  // A load waiting for this detach now finds no entry and makes a new module with a new handle.
  changed_.notify_all();
  return TRUE;
}

// Call without the lock, since DllMain may call back into the table.
void ModuleTable::unloadNative(const std::shared_ptr<Module>& m) {
  if (!m->native) return;
  callNative(m->native, m->handle, DLL_PROCESS_DETACH);
  ::dlclose(m->native);
}

// Adds no reference, and also finds modules that are still attaching or detaching.
HMODULE ModuleTable::Find(const std::u16string& name) {
  std::lock_guard g(lock_);
  if (hasFolder(name)) {
    auto m = byKey(ToUpper(fullPathOf(name)));
    return m ? m->handle : nullptr;
  }
  const std::u16string file = withExtension(name);
  for (const auto& [key, m] : modules_)
    if (EqualsNoCase(m->fileName, file)) return m->handle;
  return nullptr;
}

void* ModuleTable::Export(HMODULE h, const std::string& name, DWORD& error) {
  std::lock_guard g(lock_);
  auto m = byHandle(h);
  if (!m) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  error = ERROR_PROC_NOT_FOUND;
  // Removals go by file name and are tested before any backing is consulted, so they hide native
  // exports too.
  if (removedExports_.count({ToUpper(m->fileName), name})) return nullptr;
  const std::map<std::string, void*>* exports = &m->exports;
  if (m->backing == Backing::System) {
    auto it = system_.find(ToUpper(m->fileName));
    if (it == system_.end()) return nullptr;
    // Reading the live table makes exports registered after the module was installed visible at
    // once.
    exports = &it->second.second;
  } else if (m->backing == Backing::Native) {
    return m->native ? symbol(m->native, name.c_str()) : nullptr;
  }
  auto it = exports->find(name);
  return it == exports->end() ? nullptr : it->second;
}

bool ModuleTable::PathOf(HMODULE h, std::u16string& path) {
  std::lock_guard g(lock_);
  auto m = byHandle(h);
  if (!m) return false;
  path = m->backing == Backing::Process ? applicationDirectory_ + u"\\host.exe" : m->path;
  return true;
}

// The answer points into the module itself and is used after the lock is gone, so the caller must
// keep the module loaded meanwhile.
bool ModuleTable::StringOf(HMODULE h, UINT id, const std::u16string*& text) {
  std::lock_guard g(lock_);
  auto m = byHandle(h);
  if (!m) return false;
  auto it = m->strings.find(id);
  if (it == m->strings.end()) return false;
  // Strings live as long as the module stays loaded, as resources do.
  text = &it->second;
  return true;
}

bool ModuleTable::IsModule(HMODULE h) {
  std::lock_guard g(lock_);
  return byHandle(h) != nullptr;
}

// Takes no lock: the constructor sets the process module and Reset leaves it alone.
HMODULE ModuleTable::ProcessModule() { return process_->handle; }

void ModuleTable::AddBacker(std::u16string match, Backer backer) {
  std::lock_guard g(lock_);
  // Earlier registrations for the same name stay in the list, and tryPath reads it from the back.
  backers_.emplace_back(std::move(match), std::move(backer));
}

void ModuleTable::RegisterSystem(std::u16string fileName, std::map<std::string, void*> exports) {
  std::lock_guard g(lock_);
  const std::u16string upper = ToUpper(fileName);
  // Areas register at start-up; what they register before the first reset is
  // what every reset restores.
  if (!resetOnce_) {
    auto& d = defaultSystem_[upper];
    if (d.first.empty()) d.first = fileName;
    for (const auto& [k, v] : exports) d.second[k] = v;
  }
  // Registering the same file again merges: new exports are added, equal names are replaced, and
  // the first spelling of the file name is kept.
  auto& s = system_[upper];
  if (s.first.empty()) s.first = fileName;
  for (const auto& [k, v] : exports) s.second[k] = v;
  installSystemModules();
}

void ModuleTable::RemoveSystem(const std::u16string& fileName) {
  std::lock_guard g(lock_);
  auto it = system_.find(ToUpper(fileName));
  if (it == system_.end()) return;
  // Both entries must go, the module and its exports. The defaults are untouched, so Reset brings
  // the module back.
  modules_.erase(ToUpper(std::u16string(files_impl::kSystemDirectory) + u"\\" + it->second.first));
  system_.erase(it);
}

void ModuleTable::RemoveExport(const std::u16string& fileName, const std::string& exportName) {
  std::lock_guard g(lock_);
  // Only noted, not checked, so the module need not be loaded yet. It holds until Reset.
  removedExports_.insert({ToUpper(fileName), exportName});
}

// Trailing slashes are cut, but a root such as "C:\" keeps its own, being just 3 characters long.
void ModuleTable::SetApplicationDirectory(std::u16string dir) {
  std::lock_guard g(lock_);
  while (dir.size() > 3 && (dir.back() == u'\\' || dir.back() == u'/')) dir.pop_back();
  applicationDirectory_ = std::move(dir);
}

std::u16string ModuleTable::ApplicationDirectory() {
  std::lock_guard g(lock_);
  return applicationDirectory_;
}

int ModuleTable::RefCount(const std::u16string& path) {
  std::lock_guard g(lock_);
  if (hasFolder(path)) {
    auto m = byKey(ToUpper(fullPathOf(path)));
    return m && m->phase != Phase::Detaching ? m->refs : 0;
  }
  std::shared_ptr<Module> only;
  for (const auto& [key, m] : modules_) {
    if (!EqualsNoCase(m->fileName, path)) continue;
    // Two modules with the same file name make a bare name ambiguous, which answers 0.
    if (only) return 0;
    only = m;
  }
  return only && only->phase != Phase::Detaching ? only->refs : 0;
}

std::vector<LoadAttempt> ModuleTable::Log() {
  std::lock_guard g(lock_);
  return log_;
}

void ModuleTable::Reset() {
  std::vector<std::shared_ptr<Module>> natives;
  {
    std::lock_guard g(lock_);
    // Only Ready native modules are collected; one that is still attaching or detaching is left to
    // the thread working on it.
    for (const auto& [key, m] : modules_)
      if (m->backing == Backing::Native && m->phase == Phase::Ready) natives.push_back(m);
    modules_.clear();
    backers_.clear();
    removedExports_.clear();
    log_.clear();
    system_ = defaultSystem_;
    applicationDirectory_ = files_impl::kSystemDirectory;
    resetOnce_ = true;
    // The system modules come back with fresh handles, so those handed out before the reset no
    // longer match.
    installSystemModules();
  }
  // Nothing stays mapped behind the next test's back.
  for (const auto& m : natives) unloadNative(m);
}

}  // namespace emu::loader_impl
