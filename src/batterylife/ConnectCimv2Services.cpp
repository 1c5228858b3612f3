#include "batterylife/ConnectCimv2Services.h"

#include "atl_comcli.h"

IWbemServices* ConnectCimv2Services() {
  const HRESULT security = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                                RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  // The process's security may already be set; that is accepted.
  if (FAILED(security) && security != RPC_E_TOO_LATE) return nullptr;
  CComPtr<IWbemLocator> locator;
  if (CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IWbemLocator,
                       reinterpret_cast<void**>(&locator)) != S_OK) {
    return nullptr;
  }
  CComPtr<IWbemServices> services;
  const CComBSTR nameSpace(u"\\\\.\\root\\cimv2");
  if (FAILED(locator->ConnectServer(nameSpace, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) ||
      !services) {
    return nullptr;
  }
  locator.Release();
  if (FAILED(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                               RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE))) {
    return nullptr;
  }
  return services.Detach();
}
