// The maker's shock-sensor library, bound once per process: it tells whether
// the disk's shock protection is active, which decides whether Rapid Resume
// may stay on.
#pragma once
#include <array>

#include "windows.h"

class CSensorDll {
 public:
  // Built and bound on the first call, also when first calls arrive in
  // parallel; never rebound; destroyed when the module unloads. A failed
  // binding writes one Rapid Resume log line.
  static CSensorDll& Instance();

  // Unbound; Instance builds the process's one object, tests build their own.
  CSensorDll() = default;
  CSensorDll(const CSensorDll&) = delete;
  CSensorDll& operator=(const CSensorDll&) = delete;
  // Frees the library when it was loaded, bound or not.
  virtual ~CSensorDll();

  // Loads the library from the system directory and looks up its exports;
  // TRUE, and bound, when every required one is there. A library that lacks
  // one stays loaded. Binds at most once.
  BOOL Bind();
  BOOL IsBound() const { return m_bound == 1 ? TRUE : FALSE; }
  // FALSE when unbound or when the status call fails; statuses 8 to 10 mean
  // the protection is off.
  BOOL IsShockProtectionActive() const;

 private:
  static constexpr size_t kExportCount = 18;

  DWORD m_bound = 0;
  HMODULE m_module = nullptr;
  // In the order of the library's export table below; missing ones stay null.
  std::array<FARPROC, kExportCount> m_entryPoints{};
};
