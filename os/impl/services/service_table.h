// The registered services and the handles open on the manager and on them.
#pragma once
#include <memory>
#include <mutex>

#include "emu/services.h"

namespace emu::services {

struct Service {
  // Guards the fields below; never held while the service's own callbacks run.
  std::mutex lock;
  ServiceSpec definition;
  std::vector<DWORD> controls;
};

struct ScObject {
  std::shared_ptr<Service> service;  // null for a manager handle
  ACCESS_MASK access = 0;
};

std::shared_ptr<Service> FindService(std::u16string_view name);
ACCESS_MASK ManagerAccess();

SC_HANDLE AddHandle(ScObject object);
// False when the handle is not open.
bool FindHandle(SC_HANDLE handle, ScObject* object);
bool CloseScHandle(SC_HANDLE handle);

// The start of a stopped service, with or without a handle.
DWORD StartStopped(Service& service, const std::vector<std::u16string>& args);

}  // namespace emu::services
