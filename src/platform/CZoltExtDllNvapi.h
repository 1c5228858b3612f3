// The GPU vendor's interface: initialized once per process, unloaded when the
// module unloads. Its library is found in the system directory only and its
// entry points are asked for by 32-bit interface identifier.
#pragma once
#include "platform/CZoltExtDll.h"

class CZoltExtDllNvapi : public CZoltExtDll {
 public:
  static constexpr DWORD kInitializeId = 0x0150E828;
  static constexpr DWORD kUnloadId = 0xD22BDD7E;

  // Built and initialized on the first call, also when first calls arrive in
  // parallel; destroyed when the module unloads.
  static CZoltExtDllNvapi* GetInstance();

  // Initializes the interface; GetInstance builds the process's one object,
  // tests build their own.
  CZoltExtDllNvapi();
  ~CZoltExtDllNvapi() override;

  BOOL IsInitialized() const { return m_initialized == 1 ? TRUE : FALSE; }

  // The entry point with the identifier; null unless the interface is
  // initialized and knows it.
  void* QueryInterface(DWORD id) const;
  template <class Fn>
  Fn QueryInterfaceAs(DWORD id) const {
    return reinterpret_cast<Fn>(QueryInterface(id));
  }

 private:
  using QueryFn = void* (*)(DWORD id);
  using StatusFn = int (*)();

  void* Lookup(DWORD id) const;

  DWORD m_initialized = 0;
  // The interface's own library, held apart from the wrapper's module handle,
  // which stays null: the interface, not the wrapper, owns that library.
  HMODULE m_interfaceLibrary = nullptr;
  QueryFn m_query = nullptr;
};
