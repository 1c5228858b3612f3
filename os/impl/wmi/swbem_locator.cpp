#include "wmi/swbem_locator.h"

#include "wmi/swbem_services.h"

namespace emu::wmi {

HRESULT SWbemLocator::ConnectServer(BSTR strServer, BSTR strNamespace, BSTR strUser, BSTR strPassword, BSTR, BSTR,
                                    LONG, IDispatch*, ISWbemServices** objWbemServices) {
  if (objWbemServices == nullptr) return E_POINTER;
  *objWbemServices = nullptr;
  const std::u16string_view server = TextOf(strServer);
  if (!server.empty() && server != u".") return WBEM_E_INVALID_PARAMETER;
  if (!TextOf(strUser).empty() || !TextOf(strPassword).empty()) return WBEM_E_LOCAL_CREDENTIALS;
  // The scripting objects connect to "root\cimv2" when no namespace is named.
  const std::u16string_view path = TextOf(strNamespace).empty() ? u"root\\cimv2" : TextOf(strNamespace);
  std::u16string nameSpace;
  if (HRESULT hr = ConnectNamespace(path, nameSpace); FAILED(hr)) return hr;
  *objWbemServices = new SWbemServices(std::move(nameSpace));
  return S_OK;
}

}  // namespace emu::wmi
