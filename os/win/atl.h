// The active-template style helpers of an in-process COM server: reference
// counted objects, a class factory, and the DLL module base with its object
// map, class-factory cache and lock count.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <span>

#include "win_com.h"
#include "win_error.h"
#include "win_guid.h"
#include "win_types.h"

// A reference-counted object that implements one interface chain. Iids lists
// every identifier QueryInterface answers besides IID_IUnknown (the interface
// and its bases). The count starts at 0 and is safe across threads; the last
// Release deletes the object as Derived, which must be final.
template <class Derived, class Interface, const IID*... Iids>
class CComObjectImpl : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || ((IsEqualIID(riid, *Iids)) || ...)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_dwRef.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG count = m_dwRef.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) delete static_cast<Derived*>(this);
    return count;
  }

 protected:
  CComObjectImpl() = default;
  ~CComObjectImpl() = default;
  CComObjectImpl(const CComObjectImpl&) = delete;
  CComObjectImpl& operator=(const CComObjectImpl&) = delete;

 private:
  std::atomic<ULONG> m_dwRef{0};
};

// Creates a T and answers its riid; the object is gone again when that fails.
// An allocation failure answers E_OUTOFMEMORY.
template <class T>
HRESULT AtlCreateObject(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  T* object = new (std::nothrow) T;
  if (object == nullptr) return E_OUTOFMEMORY;
  object->AddRef();
  const HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

using AtlCreatorFunc = HRESULT (*)(REFIID riid, void** ppv);

class CAtlDllModule;

// Creates the objects of one class; aggregation is not supported.
class CComClassFactory final : public CComObjectImpl<CComClassFactory, IClassFactory, &IID_IClassFactory> {
 public:
  CComClassFactory(CAtlDllModule& module, AtlCreatorFunc creator) : m_module(module), m_creator(creator) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    return m_creator(riid, ppv);
  }
  inline HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

 private:
  CAtlDllModule& m_module;
  AtlCreatorFunc m_creator;
};

// One class of the module's object map. The module creates the class factory
// on the first request and keeps it until the module terminates.
struct AtlObjectMapEntry {
  const CLSID* pclsid;
  AtlCreatorFunc creator;
  IUnknown* factory = nullptr;
};

class CAtlDllModule {
 public:
  explicit CAtlDllModule(std::span<AtlObjectMapEntry> objectMap) : m_objectMap(objectMap) {}
  virtual ~CAtlDllModule() { Term(); }
  CAtlDllModule(const CAtlDllModule&) = delete;
  CAtlDllModule& operator=(const CAtlDllModule&) = delete;

  LONG Lock() { return m_nLockCnt.fetch_add(1) + 1; }
  LONG Unlock() { return m_nLockCnt.fetch_sub(1) - 1; }
  LONG GetLockCount() const { return m_nLockCnt.load(); }

  HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    std::lock_guard<std::mutex> guard(m_csObjMap);
    if (m_terminated) return E_UNEXPECTED;
    for (AtlObjectMapEntry& entry : m_objectMap) {
      if (!IsEqualCLSID(*entry.pclsid, rclsid)) continue;
      if (entry.factory == nullptr) {
        auto* factory = new (std::nothrow) CComClassFactory(*this, entry.creator);
        if (factory == nullptr) return E_OUTOFMEMORY;
        factory->AddRef();
        entry.factory = factory;
      }
      return entry.factory->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
  }

  // The module base's share of the loader's notifications.
  virtual BOOL DllMain(DWORD dwReason, LPVOID /*lpReserved*/) {
    if (dwReason == 1 /* DLL_PROCESS_ATTACH */ && m_bInitFailed) return FALSE;
    return TRUE;
  }

  HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }

  // Releases the cached class factories; later class requests answer E_UNEXPECTED.
  void Term() {
    std::lock_guard<std::mutex> guard(m_csObjMap);
    if (m_terminated) return;
    m_terminated = true;
    for (AtlObjectMapEntry& entry : m_objectMap) {
      if (entry.factory != nullptr) entry.factory->Release();
      entry.factory = nullptr;
    }
  }

 private:
  std::span<AtlObjectMapEntry> m_objectMap;
  std::mutex m_csObjMap;
  // Whether the module's lock failed to initialize. A std::mutex cannot fail
  // to construct, so it stays false here; process attach still honours it.
  bool m_bInitFailed = false;
  bool m_terminated = false;
  std::atomic<LONG> m_nLockCnt{0};
};

HRESULT STDMETHODCALLTYPE CComClassFactory::LockServer(BOOL fLock) {
  if (fLock) {
    m_module.Lock();
  } else {
    m_module.Unlock();
  }
  return S_OK;
}

// Holds one interface reference and releases it when it goes. Built from a
// pointer it takes a reference of its own; Attach takes over one the caller holds.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* lp) : p(lp) {  // NOLINT: implicit, as in the template library
    if (p != nullptr) p->AddRef();
  }
  CComPtr(const CComPtr&) = delete;
  CComPtr& operator=(const CComPtr&) = delete;
  CComPtr(CComPtr&& other) noexcept : p(other.Detach()) {}
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != std::addressof(other)) Attach(other.Detach());
    return *this;
  }
  ~CComPtr() { Release(); }

  void Release() {
    T* old = p;
    p = nullptr;
    if (old != nullptr) old->Release();
  }
  void Attach(T* lp) {
    Release();
    p = lp;
  }
  T* Detach() {
    T* old = p;
    p = nullptr;
    return old;
  }
  T* operator->() const { return p; }
  operator T*() const { return p; }
  // For out arguments: the pointer must be empty.
  T** operator&() { return &p; }

  T* p = nullptr;
};
