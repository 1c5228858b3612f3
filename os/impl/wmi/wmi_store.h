// The classes the components registered, by namespace, and what the
// interfaces ask of them.
#pragma once
#include <string>
#include <vector>

#include "emu/wmi.h"
#include "win_wmi.h"

namespace emu::wmi {

// What an object of either interface holds: one instance, a class, or a
// method's in- or out-parameters.
struct ObjectData {
  std::u16string nameSpace;  // canonical: "ROOT\CIMV2"
  std::u16string className;
  Instance instance;
  bool isClass = false;
  // An object of parameters takes new properties through Put.
  bool isParameters = false;
};

// The namespace's canonical name from "root\wmi" or "\\.\root\wmi" (any
// case); WBEM_E_INVALID_NAMESPACE for another, or the failure a test set.
HRESULT ConnectNamespace(std::u16string_view path, std::u16string& canonical);

HRESULT InstancesOf(const std::u16string& nameSpace, std::u16string_view className, std::vector<ObjectData>& out);
// "SELECT * FROM class" or "SELECT a, b FROM class" (only those properties kept).
HRESULT Query(const std::u16string& nameSpace, std::u16string_view query, std::vector<ObjectData>& out);
// A class by name, or an instance by its relative path.
HRESULT GetObjectAt(const std::u16string& nameSpace, std::u16string_view path, ObjectData& out);
// The method's in-parameters of a class; WBEM_E_INVALID_METHOD when it has no such method.
HRESULT MethodParameters(const std::u16string& nameSpace, std::u16string_view className,
                         std::u16string_view methodName, ObjectData& out);
HRESULT RunMethod(const std::u16string& nameSpace, std::u16string_view path, std::u16string_view methodName,
                  const std::vector<Property>& in, ObjectData& out);

// Properties by name, without regard to case; system properties included.
const Property* FindProperty(const ObjectData& object, std::u16string_view name, Property& system);

}  // namespace emu::wmi
