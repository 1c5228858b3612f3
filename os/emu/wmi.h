// The WMI area's plug-in point and test face: a component registers the
// classes it provides in a namespace ("root\cimv2", "root\wmi"); each query
// asks the provider afresh, so instances follow the component's state.
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "win_types.h"

namespace emu::wmi {

// A property's value: null, boolean, uint8, uint32, sint32, string, uint8 array.
using Value = std::variant<std::monostate, bool, BYTE, DWORD, LONG, std::u16string, std::vector<BYTE>>;

struct Property {
  std::u16string name;
  Value value;
};

struct Instance {
  // The instance's "__RELPATH", e.g. Win32_CDROMDrive.DeviceID="IDE\\CDROM...".
  std::u16string relativePath;
  std::vector<Property> properties;
  // Test face: the enumerator hands this object out with WBEM_E_FAILED.
  bool deliveryFails = false;
};

struct Method {
  std::u16string name;
  // The in-parameters with the values a fresh parameter object holds; a
  // whole number put into one takes that value's type.
  std::vector<Property> inParameters;
  // Runs on the caller's thread with no lock of the platform held; answers
  // an HRESULT and may fill out-parameters.
  std::function<LONG(const Instance& target, const std::vector<Property>& in, std::vector<Property>& out)> run;
};

struct ClassProvider {
  std::u16string nameSpace;  // "root\cimv2" or "root\wmi"
  std::u16string className;
  std::function<std::vector<Instance>()> instances;
  std::vector<Method> methods;
};

// Registering a class again replaces it. A reset removes every class.
void RegisterClass(ClassProvider provider);
void RemoveClass(std::u16string_view nameSpace, std::u16string_view className);

// Every connection to the namespace fails with hr; S_OK lets them succeed again.
void FailConnect(std::u16string_view nameSpace, LONG hr);

}  // namespace emu::wmi
