// The one namespace of named kernel objects. "Global\NAME" is global;
// "Local\NAME" and a bare "NAME" belong to the caller's session, and session
// 0's local names are the global ones, as on Windows. Names compare case by
// case, the prefixes too. The namespace holds no object alive: a name lives
// while some handle or test-face reference holds its object (a mapped view
// holds only the mapping's memory, not its name).
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/handle_table.h"
#include "security/object_security.h"

namespace emu::kernel {

struct NamedObject {
  std::shared_ptr<core::KernelObject> object;
  security::ObjectSecurityPtr security;
};

class ObjectNamespace {
 public:
  static ObjectNamespace& Instance();

  // The namespace key of a name as a process in the session sees it; empty
  // for a name with a backslash other than the one ending a "Global" or
  // "Local" prefix, which the caller answers with ERROR_PATH_NOT_FOUND.
  static std::u16string Resolve(std::u16string_view name, DWORD session);

  enum class Outcome { Created, Opened, TypeClash };
  // Opens the object of the key, or makes it with make (under the namespace's
  // lock, so that two creators of one name get one object). Null object from
  // make: creation failed, nothing is recorded.
  Outcome CreateOrOpen(const std::u16string& key, core::ObjectKind kind,
                       const std::function<std::shared_ptr<core::KernelObject>()>& make,
                       security::ObjectSecurityPtr security, NamedObject& result);
  // Empty object when the name is not in use.
  NamedObject Find(const std::u16string& key);
  void Clear();

  DWORD processSession() const;
  DWORD consoleSession() const;
  void SetProcessSession(DWORD session);
  void SetConsoleSession(DWORD session);

 private:
  ObjectNamespace() = default;
  struct Entry {
    std::weak_ptr<core::KernelObject> object;
    security::ObjectSecurityPtr security;
  };
  NamedObject FindLocked(const std::u16string& key);

  mutable std::mutex lock_;
  std::unordered_map<std::u16string, Entry> entries_;
  DWORD processSession_ = 0;
  DWORD consoleSession_ = 1;
};

}  // namespace emu::kernel
