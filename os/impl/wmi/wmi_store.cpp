#include "wmi/wmi_store.h"

#include <map>
#include <mutex>
#include <utility>

#include "emu/machine.h"
#include "win_string.h"

namespace emu::wmi {
namespace {

// Both namespaces exist on every machine, with or without classes in them.
constexpr std::u16string_view kNamespaces[] = {u"ROOT\\CIMV2", u"ROOT\\WMI"};

using ClassKey = std::pair<std::u16string, std::u16string>;  // upper-cased namespace and class

struct Store {
  std::mutex lock;
  std::map<ClassKey, ClassProvider> classes;
  std::map<std::u16string, HRESULT> failedConnects;
};

Store& store() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Store& s = *new Store;
  return s;
}

const bool kRegistered = [] {
  RegisterArea({.name = "wmi", .rank = 40, .reset = [] {
                  Store& s = store();
                  std::lock_guard guard(s.lock);
                  s.classes.clear();
                  s.failedConnects.clear();
                }});
  return true;
}();

std::u16string Canonical(std::u16string_view path) {
  for (std::u16string_view prefix : {u"\\\\.\\", u"//./"}) {
    if (path.size() > prefix.size() && EqualsNoCase(path.substr(0, prefix.size()), prefix)) {
      path.remove_prefix(prefix.size());
      break;
    }
  }
  std::u16string upper = ToUpper(path);
  for (char16_t& c : upper) {
    if (c == u'/') c = u'\\';
  }
  return upper;
}

// A copy of the provider, so that it runs without the store's lock.
bool FindClass(const std::u16string& nameSpace, std::u16string_view className, ClassProvider& out) {
  Store& s = store();
  std::lock_guard guard(s.lock);
  auto it = s.classes.find({nameSpace, ToUpper(className)});
  if (it == s.classes.end()) return false;
  out = it->second;
  return true;
}

ObjectData InstanceObject(const std::u16string& nameSpace, const ClassProvider& provider, Instance instance) {
  return ObjectData{nameSpace, provider.className, std::move(instance), false, false};
}

// The class part of a relative path: what stands before its first '.' or '='.
std::u16string_view ClassOfPath(std::u16string_view path) {
  return path.substr(0, path.find_first_of(u".="));
}

bool FindInstance(const std::u16string& nameSpace, std::u16string_view path, ClassProvider& provider,
                  Instance& out) {
  if (!FindClass(nameSpace, ClassOfPath(path), provider) || !provider.instances) return false;
  for (Instance& instance : provider.instances()) {
    if (EqualsNoCase(instance.relativePath, path)) {
      out = std::move(instance);
      return true;
    }
  }
  return false;
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

bool StartsWithWord(std::u16string_view text, std::u16string_view word) {
  return text.size() > word.size() && EqualsNoCase(text.substr(0, word.size()), word) &&
         (text[word.size()] == u' ' || text[word.size()] == u'\t');
}

}  // namespace

void RegisterClass(ClassProvider provider) {
  Store& s = store();
  std::lock_guard guard(s.lock);
  ClassKey key{Canonical(provider.nameSpace), ToUpper(provider.className)};
  s.classes[std::move(key)] = std::move(provider);
}

void RemoveClass(std::u16string_view nameSpace, std::u16string_view className) {
  Store& s = store();
  std::lock_guard guard(s.lock);
  s.classes.erase({Canonical(nameSpace), ToUpper(className)});
}

void FailConnect(std::u16string_view nameSpace, LONG hr) {
  Store& s = store();
  std::lock_guard guard(s.lock);
  if (hr == S_OK) {
    s.failedConnects.erase(Canonical(nameSpace));
  } else {
    s.failedConnects[Canonical(nameSpace)] = hr;
  }
}

HRESULT ConnectNamespace(std::u16string_view path, std::u16string& canonical) {
  canonical = Canonical(path);
  Store& s = store();
  std::lock_guard guard(s.lock);
  if (auto it = s.failedConnects.find(canonical); it != s.failedConnects.end()) return it->second;
  for (std::u16string_view known : kNamespaces) {
    if (canonical == known) return S_OK;
  }
  return WBEM_E_INVALID_NAMESPACE;
}

HRESULT InstancesOf(const std::u16string& nameSpace, std::u16string_view className, std::vector<ObjectData>& out) {
  out.clear();
  ClassProvider provider;
  if (!FindClass(nameSpace, className, provider)) return WBEM_E_INVALID_CLASS;
  if (provider.instances) {
    for (Instance& instance : provider.instances()) out.push_back(InstanceObject(nameSpace, provider, std::move(instance)));
  }
  return S_OK;
}

HRESULT Query(const std::u16string& nameSpace, std::u16string_view query, std::vector<ObjectData>& out) {
  out.clear();
  query = Trim(query);
  if (!StartsWithWord(query, u"SELECT")) return WBEM_E_INVALID_QUERY;
  query.remove_prefix(6);
  const std::u16string upper = ToUpper(query);
  const size_t from = upper.find(u" FROM ");
  if (from == std::u16string::npos) return WBEM_E_INVALID_QUERY;
  const std::u16string_view selected = Trim(query.substr(0, from));
  const std::u16string_view className = Trim(query.substr(from + 6));
  if (selected.empty() || className.empty() || className.find_first_of(u" \t,") != std::u16string_view::npos) {
    return WBEM_E_INVALID_QUERY;
  }
  if (HRESULT hr = InstancesOf(nameSpace, className, out); FAILED(hr)) return hr;
  if (selected == u"*") return S_OK;
  std::vector<std::u16string> names;
  for (std::u16string_view rest = selected; !rest.empty();) {
    const size_t comma = rest.find(u',');
    const std::u16string_view name = Trim(rest.substr(0, comma));
    if (name.empty()) return WBEM_E_INVALID_QUERY;
    names.emplace_back(name);
    rest = comma == std::u16string_view::npos ? std::u16string_view{} : rest.substr(comma + 1);
  }
  for (ObjectData& object : out) {
    std::erase_if(object.instance.properties, [&](const Property& p) {
      for (const std::u16string& name : names) {
        if (EqualsNoCase(name, p.name)) return false;
      }
      return true;
    });
  }
  return S_OK;
}

HRESULT GetObjectAt(const std::u16string& nameSpace, std::u16string_view path, ObjectData& out) {
  ClassProvider provider;
  if (path.find_first_of(u".=") == std::u16string_view::npos) {
    if (!FindClass(nameSpace, path, provider)) return WBEM_E_NOT_FOUND;
    out = ObjectData{nameSpace, provider.className, Instance{provider.className, {}, false}, true, false};
    return S_OK;
  }
  Instance instance;
  if (!FindInstance(nameSpace, path, provider, instance)) return WBEM_E_NOT_FOUND;
  out = InstanceObject(nameSpace, provider, std::move(instance));
  return S_OK;
}

HRESULT MethodParameters(const std::u16string& nameSpace, std::u16string_view className,
                         std::u16string_view methodName, ObjectData& out) {
  ClassProvider provider;
  if (!FindClass(nameSpace, className, provider)) return WBEM_E_INVALID_CLASS;
  for (const Method& method : provider.methods) {
    if (EqualsNoCase(method.name, methodName)) {
      out = ObjectData{nameSpace, u"__PARAMETERS", Instance{u"", method.inParameters, false}, false, true};
      return S_OK;
    }
  }
  return WBEM_E_INVALID_METHOD;
}

HRESULT RunMethod(const std::u16string& nameSpace, std::u16string_view path, std::u16string_view methodName,
                  const std::vector<Property>& in, ObjectData& out) {
  ClassProvider provider;
  Instance target;
  if (!FindInstance(nameSpace, path, provider, target)) return WBEM_E_INVALID_OBJECT_PATH;
  for (const Method& method : provider.methods) {
    if (!EqualsNoCase(method.name, methodName)) continue;
    if (!method.run) return WBEM_E_INVALID_METHOD;
    out = ObjectData{nameSpace, u"__PARAMETERS", Instance{}, false, true};
    return method.run(target, in, out.instance.properties);
  }
  return WBEM_E_INVALID_METHOD;
}

const Property* FindProperty(const ObjectData& object, std::u16string_view name, Property& system) {
  for (const Property& p : object.instance.properties) {
    if (EqualsNoCase(p.name, name)) return &p;
  }
  if (EqualsNoCase(name, u"__CLASS")) {
    system = {u"__CLASS", object.className};
  } else if (EqualsNoCase(name, u"__RELPATH") && !object.isParameters) {
    system = {u"__RELPATH", object.instance.relativePath};
  } else if (EqualsNoCase(name, u"__NAMESPACE")) {
    system = {u"__NAMESPACE", object.nameSpace};
  } else {
    return nullptr;
  }
  return &system;
}

}  // namespace emu::wmi
