#include "control/WmiFirstInstance.h"

#include "control/ScopedBstr.h"

namespace {

// Class context of the locator: in-process server and handler, local and remote server.
constexpr DWORD kLocatorContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                                  CLSCTX_REMOTE_SERVER;

}  // namespace

CComPtr<ISWbemServices> ConnectWmiServices() {
  const HRESULT security = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                                RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (FAILED(security) && security != RPC_E_TOO_LATE) return {};
  CComPtr<ISWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_SWbemLocator, nullptr, kLocatorContext, IID_ISWbemLocator,
                              reinterpret_cast<void**>(&locator))) ||
      locator == nullptr) {
    return {};
  }
  CComPtr<ISWbemServices> services;
  const ScopedBstr server(u".");
  const ScopedBstr nameSpace(u"root\\wmi");
  if (FAILED(locator->ConnectServer(server, nameSpace, nullptr, nullptr, nullptr, nullptr, 0, nullptr, &services))) {
    return {};
  }
  return services;
}

CComPtr<ISWbemObject> GetFirstWmiInstance(LPCWSTR className) {
  CComPtr<ISWbemServices> services = ConnectWmiServices();
  if (services == nullptr) return {};
  CComPtr<ISWbemObjectSet> instances;
  const ScopedBstr name(className);
  if (FAILED(services->InstancesOf(name, wbemFlagForwardOnly, nullptr, &instances)) || instances == nullptr) {
    return {};
  }
  CComPtr<IUnknown> enumUnknown;
  if (FAILED(instances->get__NewEnum(&enumUnknown)) || enumUnknown == nullptr) return {};
  CComPtr<IEnumVARIANT> enumerator;
  if (FAILED(enumUnknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator))) ||
      enumerator == nullptr) {
    return {};
  }
  VARIANT element;
  VariantInit(&element);
  ULONG fetched = 0;
  CComPtr<ISWbemObject> object;
  if (enumerator->Next(1, &element, &fetched) == S_OK && fetched == 1 &&
      (element.vt == VT_DISPATCH || element.vt == VT_UNKNOWN) && element.punkVal != nullptr) {
    element.punkVal->QueryInterface(IID_ISWbemObject, reinterpret_cast<void**>(&object));
  }
  VariantClear(&element);
  return object;
}

bool ReadWmiProperty(ISWbemObject* object, LPCWSTR name, VARIANT& value) {
  VariantInit(&value);
  if (object == nullptr) return false;
  CComPtr<ISWbemPropertySet> properties;
  if (FAILED(object->get_Properties_(&properties)) || properties == nullptr) return false;
  CComPtr<ISWbemProperty> property;
  const ScopedBstr propertyName(name);
  if (FAILED(properties->Item(propertyName, 0, &property)) || property == nullptr) return false;
  if (FAILED(property->get_Value(&value))) {
    VariantClear(&value);
    return false;
  }
  return true;
}

bool ReadWmiNumber(ISWbemObject* object, LPCWSTR name, VARTYPE type, VARIANT& value) {
  VARIANT raw;
  if (!ReadWmiProperty(object, name, raw)) return false;
  VariantInit(&value);
  const HRESULT converted = VariantChangeType(&value, &raw, 0, type);
  VariantClear(&raw);
  return SUCCEEDED(converted);
}

bool WriteWmiProperty(ISWbemObject* object, LPCWSTR name, VARIANT value) {
  if (object == nullptr) return false;
  CComPtr<ISWbemPropertySet> properties;
  if (FAILED(object->get_Properties_(&properties)) || properties == nullptr) return false;
  CComPtr<ISWbemProperty> property;
  const ScopedBstr propertyName(name);
  if (FAILED(properties->Item(propertyName, 0, &property)) || property == nullptr) return false;
  return SUCCEEDED(property->put_Value(&value));
}
