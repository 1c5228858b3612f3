// The connection to WMI's "\\.\root\cimv2" namespace. The calling thread must
// have COM initialized; nothing here initializes it.
#pragma once
#include "atl_comcli.h"
#include "win_wmi.h"

// Null on any failure; the caller releases the services.
IWbemServices* ConnectCimv2Services();

// The longest wait for one object of an enumeration; a fetch that times out
// ends the walk as the end of the list does.
inline constexpr LONG kCimv2FetchTimeoutMs = 10000;

// Calls visit(object) for each instance of the class, one fetch at a time in
// the order WMI delivers them; an object delivered with a failure is skipped.
// Nothing is visited without a connection or an enumerator.
template <class Visit>
void ForEachCimv2Instance(LPCWSTR className, Visit visit) {
  CComPtr<IWbemServices> services;
  services.Attach(ConnectCimv2Services());
  if (!services) return;
  CComPtr<IEnumWbemClassObject> walk;
  const CComBSTR name(className);
  const HRESULT found = services->CreateInstanceEnum(name, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk);
  services.Release();
  if (FAILED(found) || !walk) return;
  for (;;) {
    CComPtr<IWbemClassObject> object;
    ULONG returned = 0;
    const HRESULT fetched = walk->Next(kCimv2FetchTimeoutMs, 1, &object, &returned);
    if (returned == 0 || !object) break;
    if (SUCCEEDED(fetched)) visit(object.p);
  }
}
