#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "com/builtin_servers.h"
#include "emu/machine.h"
#include "win_oleauto.h"

namespace emu::com {
namespace {

struct Server {
  DWORD kinds = 0;
  CreateObject create;
  // The platform's own classes (the WMI locators) survive a reset.
  bool builtIn = false;
};

struct Classes {
  std::mutex lock;
  std::map<CLSID, Server> servers;
  std::optional<ProcessSecurity> security;
};

Classes& classes() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Classes& c = *new Classes;
  return c;
}

void reset() {
  Classes& c = classes();
  std::lock_guard guard(c.lock);
  std::erase_if(c.servers, [](const auto& entry) { return !entry.second.builtIn; });
  c.security.reset();
}

const bool kRegistered = [] {
  RegisterArea({.name = "com-classes", .rank = 0, .reset = reset});
  return true;
}();

void store(REFCLSID clsid, DWORD serverKinds, CreateObject create, bool builtIn) {
  Classes& c = classes();
  std::lock_guard guard(c.lock);
  c.servers[clsid] = Server{serverKinds, std::move(create), builtIn};
}

}  // namespace

void RegisterServer(REFCLSID clsid, DWORD serverKinds, CreateObject create) {
  store(clsid, serverKinds, std::move(create), false);
}

void RegisterBuiltInServer(REFCLSID clsid, DWORD serverKinds, CreateObject create) {
  store(clsid, serverKinds, std::move(create), true);
}

void RemoveServer(REFCLSID clsid) {
  Classes& c = classes();
  std::lock_guard guard(c.lock);
  c.servers.erase(clsid);
}

std::optional<ProcessSecurity> InitializedSecurity() {
  Classes& c = classes();
  std::lock_guard guard(c.lock);
  return c.security;
}

}  // namespace emu::com

namespace {

bool ComInitializedHere() {
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  return CoGetApartmentType(&type, &qualifier) == S_OK;
}

}  // namespace

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!ComInitializedHere()) return CO_E_NOTINITIALIZED;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  emu::com::CreateObject create;
  {
    auto& c = emu::com::classes();
    std::lock_guard guard(c.lock);
    auto it = c.servers.find(rclsid);
    if (it == c.servers.end() || (it->second.kinds & dwClsContext) == 0) return REGDB_E_CLASSNOTREG;
    create = it->second.create;
  }
  // The server runs without the table's lock, so it may create objects itself.
  return create(riid, ppv);
}

HRESULT CoInitializeSecurity(void*, LONG cAuthSvc, SOLE_AUTHENTICATION_SERVICE*, void*, DWORD dwAuthnLevel,
                             DWORD dwImpLevel, void*, DWORD dwCapabilities, void*) {
  if (!ComInitializedHere()) return CO_E_NOTINITIALIZED;
  auto& c = emu::com::classes();
  std::lock_guard guard(c.lock);
  if (c.security) return RPC_E_TOO_LATE;
  c.security = emu::com::ProcessSecurity{cAuthSvc, dwAuthnLevel, dwImpLevel, dwCapabilities};
  return S_OK;
}

HRESULT CoSetProxyBlanket(IUnknown* pProxy, DWORD, DWORD, OLECHAR*, DWORD dwAuthnLevel, DWORD, RPC_AUTH_IDENTITY_HANDLE,
                          DWORD) {
  if (pProxy == nullptr || dwAuthnLevel > RPC_C_AUTHN_LEVEL_PKT_PRIVACY) return E_INVALIDARG;
  return S_OK;
}
