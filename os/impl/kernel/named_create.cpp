/*
 * Joins the namespace, the security check and the handle table for the process's create and open
 * calls. A name is resolved in the process's session, the object is found or made, access is
 * checked, and only then is a handle added. Each failure returns null with its own last error.
 */
#include "kernel/named_create.h"

#include "kernel/kernel_rights.h"
#include "kernel/object_namespace.h"
#include "win_error.h"
#include "win_kernel.h"

namespace emu::kernel {
namespace {

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HANDLE CreateForProcess(LPCWSTR name, const SECURITY_ATTRIBUTES* attributes, core::ObjectKind kind,
                        const MakeObject& make) {
  const auto& rights = RightsOf(kind);
  auto& table = core::HandleTable::Instance();
  if (!name || !*name) {
    auto object = make();
    // A null from make is reported as lack of memory, here and for named objects.
    if (!object) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(ERROR_SUCCESS);
    return table.Add(std::move(object), rights.all);
  }
  auto& ns = ObjectNamespace::Instance();
  const auto key = ObjectNamespace::Resolve(name, ns.processSession());
  if (key.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  NamedObject found;
  switch (ns.CreateOrOpen(key, kind, make, security::CaptureSecurity(attributes), found)) {
    case ObjectNamespace::Outcome::TypeClash:
      return Fail(ERROR_INVALID_HANDLE);
    case ObjectNamespace::Outcome::Opened: {
      // Creating asks for full rights, so an existing object whose security grants less is refused
      // here, though OpenForProcess may still open it with fewer.
      if (!security::AccessAllowed(found.security, rights.all, rights)) return Fail(ERROR_ACCESS_DENIED);
      HANDLE h = table.Add(std::move(found.object), rights.all);
      // This is a success with a valid handle; the last error is how a caller learns that the
      // object was there before.
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
    case ObjectNamespace::Outcome::Created:
      if (!found.object) return Fail(ERROR_NOT_ENOUGH_MEMORY);
      SetLastError(ERROR_SUCCESS);
      return table.Add(std::move(found.object), rights.all);
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

HANDLE OpenForProcess(LPCWSTR name, ACCESS_MASK desired, core::ObjectKind kind) {
  if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
  auto& ns = ObjectNamespace::Instance();
  const auto key = ObjectNamespace::Resolve(name, ns.processSession());
  if (key.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  auto found = ns.Find(key);
  if (!found.object) return Fail(ERROR_FILE_NOT_FOUND);
  if (found.object->kind() != kind) return Fail(ERROR_INVALID_HANDLE);
  const auto& rights = RightsOf(kind);
  // The check gets the mask as requested along with the type's mapping, while the handle stores
  // the mask with generic rights already replaced.
  if (!security::AccessAllowed(found.security, desired, rights)) return Fail(ERROR_ACCESS_DENIED);
  SetLastError(ERROR_SUCCESS);
  return core::HandleTable::Instance().Add(std::move(found.object), MapGenericRights(desired, rights));
}

}  // namespace emu::kernel
