// The COM area's plug-in point and test face: a component registers the
// classes its servers provide; tests see the process's security settings.
#pragma once
#include <functional>
#include <optional>

#include "win_com.h"

namespace emu::com {

// Makes a new object and answers its interface riid, as a class factory's
// CreateInstance would (E_NOINTERFACE for an interface it lacks).
using CreateObject = std::function<HRESULT(REFIID riid, void** ppv)>;

// serverKinds: the CLSCTX_* kinds the class's servers run as. Registering a
// class again replaces it. A reset removes every class but the platform's own.
void RegisterServer(REFCLSID clsid, DWORD serverKinds, CreateObject create);
void RemoveServer(REFCLSID clsid);

struct ProcessSecurity {
  LONG authenticationServices = 0;
  DWORD authenticationLevel = 0;
  DWORD impersonationLevel = 0;
  DWORD capabilities = 0;
};
// What the first successful CoInitializeSecurity set; none since the last reset.
std::optional<ProcessSecurity> InitializedSecurity();

}  // namespace emu::com
