/*
 * Checks how CoCreateInstance finds emulated COM servers and how process security is set. A test
 * registers a creation function under a class id and context; CoCreateInstance picks it by context
 * and the object then accepts or refuses the interface asked for. Servers go away through
 * RemoveServer or a machine reset. COM has to be initialized first, and some calls are made before
 * that on purpose to see the error.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "emu/com.h"
#include "emu/machine.h"
#include "windows.h"
#include "win_wmi.h"

namespace {

constexpr CLSID kClass{0x5D1C2E44, 0x0B7A, 0x4C8E, {0x91, 0x22, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F}};

// COM lasts from the declaration to the end of the scope, so calls placed above it in a test still
// run uninitialized.
struct ComThread {
  ComThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~ComThread() { CoUninitialize(); }
};

// A server whose objects answer IUnknown only.
class Plain : public ComObject<IUnknown> {
 public:
  // The out pointer is cleared first, so a refusal leaves null. On success the added reference
  // belongs to the caller.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *ppv = this;
    return S_OK;
  }
};

HRESULT CreatePlain(REFIID riid, void** ppv) {
  auto* object = new Plain;
  const HRESULT hr = object->QueryInterface(riid, ppv);
  // Drops the creation reference. After a successful query the count goes from 2 to 1, which the
  // caller owns; after a refusal it goes from 1 to 0 and the object is destroyed.
  object->Release();
  return hr;
}

TEST(CoCreateInstance, FindsTheClassByContextAndAnswersItsInterface) {
  emu::com::RegisterServer(kClass, CLSCTX_LOCAL_SERVER, CreatePlain);
  // Starts non-null so that the null check shows the failing call cleared it.
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);

  ComThread com;
  // The class is registered for the local server only. A context matches when it includes that
  // bit, so in-process alone finds no class. The last case finds the class, but Plain refuses the
  // interface.
  struct Case {
    DWORD context;
    IID iid;
    HRESULT expected;
  } cases[] = {
      {CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown, S_OK},
      {CLSCTX_ALL, IID_IUnknown, S_OK},
      {CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {CLSCTX_LOCAL_SERVER, IID_IClassFactory, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    object = nullptr;
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, c.context, c.iid, &object), c.expected) << c.context;
    EXPECT_EQ(object != nullptr, c.expected == S_OK);
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
  }

  // Any outer object asks for aggregation, which is refused although the class is registered and
  // the context matches.
  Plain outer;
  EXPECT_EQ(CoCreateInstance(kClass, &outer, CLSCTX_ALL, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  emu::com::RemoveServer(kClass);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

TEST(CoCreateInstance, AResetRemovesTheComponentsClassesButKeepsTheWmiLocators) {
  emu::com::RegisterServer(kClass, CLSCTX_ALL, CreatePlain);
  emu::ResetMachine();
  ComThread com;
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  // This test registers neither locator, yet both can still be created after the reset that
  // removed kClass.
  for (const auto& [clsid, iid] : {std::pair{CLSID_WbemLocator, IID_IWbemLocator},
                                   std::pair{CLSID_SWbemLocator, IID_ISWbemLocator}}) {
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, &object), S_OK);
    static_cast<IUnknown*>(object)->Release();
  }
}

TEST(CoInitializeSecurity, SetsTheProcessOnceAndIsTooLateAfter) {
  // The refused call leaves no settings behind, so the first call made with COM up can still
  // succeed.
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, 0, 3, nullptr, 0, nullptr), CO_E_NOTINITIALIZED);
  EXPECT_FALSE(emu::com::InitializedSecurity());
  ComThread com;
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
            S_OK);
  // Asks for other levels than the first call, so the values read back below show which call took
  // effect.
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IDENTIFY,
                                 nullptr, EOAC_NONE, nullptr),
            RPC_E_TOO_LATE);
  const auto security = emu::com::InitializedSecurity();
  ASSERT_TRUE(security);
  EXPECT_EQ(security->authenticationServices, -1);
  EXPECT_EQ(security->authenticationLevel, static_cast<DWORD>(RPC_C_AUTHN_LEVEL_DEFAULT));
  EXPECT_EQ(security->impersonationLevel, static_cast<DWORD>(RPC_C_IMP_LEVEL_IMPERSONATE));

  Plain proxy;
  EXPECT_EQ(CoSetProxyBlanket(&proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
            S_OK);
  // Differs from the call above only in the null proxy, so that argument alone causes
  // E_INVALIDARG.
  EXPECT_EQ(CoSetProxyBlanket(nullptr, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
            E_INVALIDARG);
}

}  // namespace
