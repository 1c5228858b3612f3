/*
 * Plays a second process that shares named kernel objects with the emulated one, and resets the
 * kernel area. Each call turns a name and a session into a namespace key, then works on the object
 * found there. References taken by creating or opening are kept in one shared Face, which keeps
 * the objects alive, and waits run on a holder kept for the key. The Face lock guards only its two
 * maps: waiting and releasing on a holder happen after it is let go. Event changes and state reads
 * go through the dispatcher lock instead.
 */
#include <cstring>
#include <map>

#include "emu/kernel.h"
#include "emu/machine.h"
#include "kernel/event_object.h"
#include "kernel/face_holder.h"
#include "kernel/mapping_object.h"
#include "kernel/mutex_object.h"
#include "kernel/object_namespace.h"
#include "kernel/thread_start.h"
#include "kernel/timer_object.h"
#include "kernel/view_table.h"
#include "time/platform_clock.h"
#include "win_kernel.h"

namespace emu::kernel {
namespace {

// What the "other process" holds: its references by namespace key, and its
// holder threads.
struct Face {
  std::mutex lock;
  // A multimap, since one name may be referenced several times: two creates of the same name need
  // two closes.
  std::multimap<std::u16string, std::shared_ptr<core::KernelObject>> refs;
  std::map<std::u16string, std::shared_ptr<FaceHolder>> holders;
};

Face& face() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Face& f = *new Face;
  return f;
}

// kProcessSession stands for the session the process is in at the time of the call, so the same
// name can give another key after SetProcessSession. The key is empty when Resolve rejects the
// name.
std::u16string KeyOf(std::u16string_view name, DWORD session) {
  auto& ns = ObjectNamespace::Instance();
  return ObjectNamespace::Resolve(name, session == kProcessSession ? ns.processSession() : session);
}

void Keep(const std::u16string& key, std::shared_ptr<core::KernelObject> object) {
  auto& f = face();
  std::lock_guard g(f.lock);
  f.refs.emplace(key, std::move(object));
}

// Succeeds also when an object of the same kind already has the name. That object is then kept as
// it is, and the settings captured in make and the security attributes go unused.
bool CreateNamed(std::u16string_view name, DWORD session, const SECURITY_ATTRIBUTES* attributes,
                 core::ObjectKind kind, const std::function<std::shared_ptr<core::KernelObject>()>& make) {
  const auto key = KeyOf(name, session);
  if (key.empty()) return false;
  NamedObject found;
  // The call must come first in this condition, because it fills found. A null object without a
  // type clash means that make failed.
  if (ObjectNamespace::Instance().CreateOrOpen(key, kind, make, security::CaptureSecurity(attributes), found) ==
          ObjectNamespace::Outcome::TypeClash ||
      !found.object)
    return false;
  Keep(key, std::move(found.object));
  return true;
}

NamedObject Find(std::u16string_view name, DWORD session) {
  const auto key = KeyOf(name, session);
  if (key.empty()) return {};
  return ObjectNamespace::Instance().Find(key);
}

// The kind check makes the static cast valid, so kind must be the one that T's objects report.
template <class T>
std::shared_ptr<T> FindAs(std::u16string_view name, DWORD session, core::ObjectKind kind) {
  auto found = Find(name, session);
  if (!found.object || found.object->kind() != kind) return nullptr;
  return std::static_pointer_cast<T>(found.object);
}

// Makes the holder on first use and gives the same one for the key until EndHolder or a reset. The
// caller gets its own reference, so the holder outlives a wait even if it is taken out of the map
// meanwhile.
std::shared_ptr<FaceHolder> HolderFor(const std::u16string& key) {
  auto& f = face();
  std::lock_guard g(f.lock);
  auto& h = f.holders[key];
  if (!h) h = std::make_shared<FaceHolder>();
  return h;
}

template <class F>
bool ChangeEvent(std::u16string_view name, DWORD session, F change) {
  auto event = FindAs<EventObject>(name, session, core::ObjectKind::Event);
  if (!event) return false;
  auto& d = Dispatcher::Instance();
  {
    auto held = d.Lock();
    // The change is made under the dispatcher lock, and waiters are woken once it is released, so
    // they can take it and see the new state.
    change(*event);
  }
  d.WakeAll();
  return true;
}

// Puts the area back to its starting state: no references, holders, views, handles or names, no
// pending thread start failures, and the real clock. The last wake lets blocked threads look at
// their conditions again.
void ResetKernel() {
  // The maps are swapped out under the lock and emptied outside it, so no destructor of a holder
  // or object runs with the Face lock held. The references in refs last until the function
  // returns.
  decltype(Face::holders) holders;
  decltype(Face::refs) refs;
  {
    auto& f = face();
    std::lock_guard g(f.lock);
    holders.swap(f.holders);
    refs.swap(f.refs);
  }
  holders.clear();
  ViewTable::Instance().Clear();
  core::HandleTable::Instance().Clear();
  ObjectNamespace::Instance().Clear();
  SetThreadStartFailures(0);
  time::PlatformClock::Instance().UseReal();
  Dispatcher::Instance().WakeAll();
}

struct Registrar {
  // Runs during static initialization, so the reset is registered without any call from elsewhere.
  Registrar() { RegisterArea({"kernel", 0, ResetKernel, nullptr, nullptr}); }
} registrar;

}  // namespace

bool CreateEvent(std::u16string_view name, bool manualReset, bool initialState, DWORD session,
                 const SECURITY_ATTRIBUTES* attributes) {
  // Capturing by reference is fine here, as make is called, if at all, before CreateNamed returns.
  return CreateNamed(name, session, attributes, core::ObjectKind::Event,
                     [&] { return std::make_shared<EventObject>(manualReset, initialState); });
}

bool CreateMutex(std::u16string_view name, DWORD session, const SECURITY_ATTRIBUTES* attributes) {
  return CreateNamed(name, session, attributes, core::ObjectKind::Mutex, [] { return std::make_shared<MutexObject>(); });
}

bool CreateMapping(std::u16string_view name, ULONGLONG size, DWORD session, const SECURITY_ATTRIBUTES* attributes) {
  // Refused before the name is looked up, so size 0 fails even if a mapping of that name exists.
  if (size == 0) return false;
  return CreateNamed(name, session, attributes, core::ObjectKind::FileMapping,
                     [&] { return MappingObject::Create(size, PAGE_READWRITE); });
}

bool CreateTimer(std::u16string_view name, bool manualReset, DWORD session, const SECURITY_ATTRIBUTES* attributes) {
  return CreateNamed(name, session, attributes, core::ObjectKind::WaitableTimer,
                     [&] { return std::make_shared<TimerObject>(manualReset); });
}

bool Open(std::u16string_view name, DWORD session) {
  // The strong reference in found keeps the object alive until Keep has stored it.
  auto found = Find(name, session);
  if (!found.object) return false;
  Keep(KeyOf(name, session), std::move(found.object));
  return true;
}

// Drops one reference of this side. The object and its name go only when no handle or other
// reference is left.
bool Close(std::u16string_view name, DWORD session) {
  auto& f = face();
  std::lock_guard g(f.lock);
  auto it = f.refs.find(KeyOf(name, session));
  if (it == f.refs.end()) return false;
  f.refs.erase(it);
  return true;
}

bool Signal(std::u16string_view name, DWORD session) {
  return ChangeEvent(name, session, [](EventObject& e) { e.Set(); });
}

bool Reset(std::u16string_view name, DWORD session) {
  return ChangeEvent(name, session, [](EventObject& e) { e.Reset(); });
}

// The wait runs on the key's holder, so a mutex taken here belongs to that holder and not to the
// caller. WAIT_FAILED covers an unknown name and an object that cannot be waited on, and no holder
// is made for these.
DWORD Hold(std::u16string_view name, DWORD timeoutMs, DWORD session) {
  auto waitable = std::dynamic_pointer_cast<Waitable>(Find(name, session).object);
  if (!waitable) return WAIT_FAILED;
  return HolderFor(KeyOf(name, session))->Wait(std::move(waitable), timeoutMs);
}

bool Release(std::u16string_view name, DWORD session) {
  auto found = Find(name, session);
  if (!found.object) return false;
  std::shared_ptr<FaceHolder> holder;
  {
    auto& f = face();
    std::lock_guard g(f.lock);
    auto it = f.holders.find(KeyOf(name, session));
    // Unlike Hold, this never makes a holder: a key without one has nothing to release.
    if (it == f.holders.end()) return false;
    holder = it->second;
  }
  return holder->ReleaseMutex(found.object);
}

void EndHolder(std::u16string_view name, DWORD session) {
  // Declared outside the block so that the map's reference is dropped after the lock is released.
  std::shared_ptr<FaceHolder> holder;
  {
    auto& f = face();
    std::lock_guard g(f.lock);
    auto it = f.holders.find(KeyOf(name, session));
    if (it == f.holders.end()) return;
    holder = std::move(it->second);
    f.holders.erase(it);
  }
}

// An unknown name gives the default state. An object that is not waitable, such as a mapping,
// reports only that it exists and its kind.
ObjectState State(std::u16string_view name, DWORD session) {
  ObjectState state;
  auto found = Find(name, session);
  if (!found.object) return state;
  state.exists = true;
  state.kind = found.object->kind();
  auto waitable = std::dynamic_pointer_cast<Waitable>(found.object);
  if (!waitable) return state;
  const ULONGLONG now = time::PlatformClock::Instance().Ticks();
  auto held = Dispatcher::Instance().Lock();
  // Thread 0 stands for no thread, so a mutex counts as signalled only while its owner is 0.
  // Asking does not acquire anything.
  state.signalled = waitable->IsSignalled(0, now);
  if (auto mutex = std::dynamic_pointer_cast<MutexObject>(waitable)) {
    state.ownerThread = mutex->owner();
    state.held = mutex->owner() != 0;
    state.abandoned = mutex->abandoned();
  }
  return state;
}

// Returns a copy of the whole mapping, so later writes do not show in it. An empty result means no
// mapping has the name.
std::vector<BYTE> MappingBytes(std::u16string_view name, DWORD session) {
  auto mapping = FindAs<MappingObject>(name, session, core::ObjectKind::FileMapping);
  if (!mapping) return {};
  const BYTE* bytes = mapping->memory()->bytes();
  return std::vector<BYTE>(bytes, bytes + mapping->size());
}

bool WriteMapping(std::u16string_view name, size_t offset, std::span<const BYTE> bytes, DWORD session) {
  auto mapping = FindAs<MappingObject>(name, session, core::ObjectKind::FileMapping);
  // The offset is checked first so that the subtraction cannot wrap. In a mapping of 100 bytes,
  // offset 90 takes 10 bytes but not 11.
  if (!mapping || offset > mapping->size() || bytes.size() > mapping->size() - offset) return false;
  std::memcpy(mapping->memory()->bytes() + offset, bytes.data(), bytes.size());
  return true;
}

security::ObjectSecurityPtr SecurityOf(std::u16string_view name, DWORD session) { return Find(name, session).security; }

// Counts handles in the process's table. The references kept by Create and Open here are not
// handles and do not count.
size_t OpenHandles() { return core::HandleTable::Instance().OpenCount(); }
size_t OpenHandles(core::ObjectKind kind) { return core::HandleTable::Instance().OpenCount(kind); }

void SetProcessSession(DWORD session) { ObjectNamespace::Instance().SetProcessSession(session); }
void SetActiveConsoleSession(DWORD session) { ObjectNamespace::Instance().SetConsoleSession(session); }
// Sets the count of failures to come and does not add to what is left of an earlier one.
void FailNextThreadStarts(DWORD n) { SetThreadStartFailures(n); }

}  // namespace emu::kernel
