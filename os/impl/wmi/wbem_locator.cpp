#include "wmi/wbem_locator.h"

#include "com/builtin_servers.h"
#include "wmi/swbem_locator.h"
#include "wmi/wbem_services.h"

namespace emu::wmi {
namespace {

template <class Locator>
HRESULT CreateLocator(REFIID riid, void** ppv) {
  auto* locator = new Locator;
  const HRESULT hr = locator->QueryInterface(riid, ppv);
  locator->Release();
  return hr;
}

// Both locators are the platform's own: they exist on every machine.
const bool kRegistered = [] {
  emu::com::RegisterBuiltInServer(CLSID_WbemLocator, CLSCTX_INPROC_SERVER, CreateLocator<WbemLocator>);
  emu::com::RegisterBuiltInServer(CLSID_SWbemLocator, CLSCTX_INPROC_SERVER, CreateLocator<SWbemLocator>);
  return true;
}();

}  // namespace

HRESULT WbemLocator::ConnectServer(const BSTR strNetworkResource, const BSTR strUser, const BSTR strPassword,
                                   const BSTR, LONG, const BSTR, IWbemContext*, IWbemServices** ppNamespace) {
  if (ppNamespace == nullptr || TextOf(strNetworkResource).empty()) return WBEM_E_INVALID_PARAMETER;
  *ppNamespace = nullptr;
  if (strUser != nullptr || strPassword != nullptr) return WBEM_E_LOCAL_CREDENTIALS;
  std::u16string nameSpace;
  if (HRESULT hr = ConnectNamespace(TextOf(strNetworkResource), nameSpace); FAILED(hr)) return hr;
  *ppNamespace = new WbemServices(std::move(nameSpace));
  return WBEM_S_NO_ERROR;
}

}  // namespace emu::wmi
