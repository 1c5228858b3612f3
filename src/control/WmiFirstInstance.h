// The display's brightness classes in "root\wmi", reached through the
// scripting objects. COM must be initialized on the calling thread.
#pragma once
#include "atl.h"
#include "win_wmi.h"

// Sets the process's COM security (already set counts as done) and connects
// to "root\wmi" on this machine; null when either fails.
CComPtr<ISWbemServices> ConnectWmiServices();
// The first instance of the class, or null on any failure.
CComPtr<ISWbemObject> GetFirstWmiInstance(LPCWSTR className);

// The property's value; false on any failure (the variant is then empty).
bool ReadWmiProperty(ISWbemObject* object, LPCWSTR name, VARIANT& value);
// The property's value as a whole number of the type; false when it cannot be read or converted.
bool ReadWmiNumber(ISWbemObject* object, LPCWSTR name, VARTYPE type, VARIANT& value);
// Sets the property; false on any failure. The caller keeps the value.
bool WriteWmiProperty(ISWbemObject* object, LPCWSTR name, VARIANT value);
