// The process's table of kernel handles. Every kernel object the platform
// hands out (events, mutexes, mappings, timers, threads, files, devices,
// processes) derives from KernelObject and is reached through this table.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "win_types.h"

namespace emu::core {

enum class ObjectKind { Event, Mutex, Semaphore, FileMapping, WaitableTimer, Thread, Process, File, Device, Other };

class KernelObject {
 public:
  explicit KernelObject(ObjectKind kind) : kind_(kind) {}
  virtual ~KernelObject() = default;
  ObjectKind kind() const { return kind_; }
  // Called when one handle to the object is closed, before the table drops it.
  virtual void OnHandleClosed() {}

 private:
  ObjectKind kind_;
};

struct HandleEntry {
  std::shared_ptr<KernelObject> object;
  ACCESS_MASK access = 0;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  HANDLE Add(std::shared_ptr<KernelObject> object, ACCESS_MASK access);
  // Null when the handle is not open (or is a pseudo handle the caller resolves itself).
  std::shared_ptr<KernelObject> Get(HANDLE h, ACCESS_MASK* access = nullptr) const;
  template <class T>
  std::shared_ptr<T> GetAs(HANDLE h, ObjectKind kind, ACCESS_MASK* access = nullptr) const {
    auto o = Get(h, access);
    if (!o || o->kind() != kind) return nullptr;
    return std::static_pointer_cast<T>(o);
  }
  // False when the handle is not open.
  bool Close(HANDLE h);
  size_t OpenCount() const;
  size_t OpenCount(ObjectKind kind) const;
  // Drops every handle (machine reset).
  void Clear();

 private:
  mutable std::mutex lock_;
  std::unordered_map<UINT_PTR, HandleEntry> entries_;
  UINT_PTR next_ = 1;
};

}  // namespace emu::core
