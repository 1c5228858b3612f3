/*
 * Maps resolved keys to weak references plus the security given at creation. CreateOrOpen and Find
 * share FindLocked, which also removes entries whose object is gone, so a dead name can be used
 * anew. One lock guards the entries and both session numbers.
 */
#include "kernel/object_namespace.h"

namespace emu::kernel {
namespace {

// "Global" and "Local" name links of the namespace, and links are looked up
// without regard to case; only the object's own name is case-sensitive.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Cuts the prefix off name only on a full match; otherwise name stays unchanged.
bool StripPrefix(std::u16string_view& name, std::u16string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(name[i]) != AsciiUpper(prefix[i])) return false;
  }
  name.remove_prefix(prefix.size());
  return true;
}

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

ObjectNamespace& ObjectNamespace::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static ObjectNamespace& ns = *new ObjectNamespace;
  return ns;
}

// In session 3, "Local\A" and "A" both give "sessions\3\A", while "Global\A" gives "global\A".
// Only one prefix is removed, so "Global\Local\A" keeps a backslash and gives an empty key.
std::u16string ObjectNamespace::Resolve(std::u16string_view name, DWORD session) {
  const bool global = StripPrefix(name, u"Global\\");
  if (!global) StripPrefix(name, u"Local\\");
  if (name.find(u'\\') != std::u16string_view::npos) return {};
  if (global || session == 0) return u"global\\" + std::u16string(name);
  return u"sessions\\" + Ascii(std::to_string(session)) + u"\\" + std::u16string(name);
}

NamedObject ObjectNamespace::FindLocked(const std::u16string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  // Locking the weak reference gives the caller a strong one, so the object cannot vanish between
  // lookup and use.
  auto object = it->second.object.lock();
  if (!object) {
    entries_.erase(it);
    return {};
  }
  return {object, it->second.security};
}

ObjectNamespace::Outcome ObjectNamespace::CreateOrOpen(
    const std::u16string& key, core::ObjectKind kind,
    const std::function<std::shared_ptr<core::KernelObject>()>& make, security::ObjectSecurityPtr security,
    NamedObject& result) {
  std::lock_guard g(lock_);
  result = FindLocked(key);
  if (result.object) return result.object->kind() == kind ? Outcome::Opened : Outcome::TypeClash;
  // The lock is held and is not recursive, so make must not call back into the namespace.
  result.object = make();
  result.security = std::move(security);
  // Only a weak reference is recorded; result holds the strong one. When make fails the outcome is
  // still Created, so callers must test the object.
  if (result.object) entries_[key] = Entry{result.object, result.security};
  return Outcome::Created;
}

NamedObject ObjectNamespace::Find(const std::u16string& key) {
  std::lock_guard g(lock_);
  return FindLocked(key);
}

// Also resets the sessions to their starting values. Objects still referenced elsewhere live on
// but can no longer be found by name.
void ObjectNamespace::Clear() {
  std::lock_guard g(lock_);
  entries_.clear();
  processSession_ = 0;
  consoleSession_ = 1;
}

DWORD ObjectNamespace::processSession() const {
  std::lock_guard g(lock_);
  return processSession_;
}

DWORD ObjectNamespace::consoleSession() const {
  std::lock_guard g(lock_);
  return consoleSession_;
}

void ObjectNamespace::SetProcessSession(DWORD session) {
  std::lock_guard g(lock_);
  processSession_ = session;
}

void ObjectNamespace::SetConsoleSession(DWORD session) {
  std::lock_guard g(lock_);
  consoleSession_ = session;
}

}  // namespace emu::kernel
