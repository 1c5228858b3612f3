#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "emu/devices.h"
#include "emu/machine.h"
#include "win_cfgmgr.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

namespace emu::devices {
namespace {

struct NodeList {
  std::vector<DWORD> devInsts;
  GUID interfaceClass{};
};

struct Nodes {
  std::mutex lock;
  std::map<DWORD, DeviceNode> byDevInst;  // DEVINSTs grow, so this is the order of adding
  DWORD nextDevInst = 1;
  std::set<NodeList*> lists;
  std::vector<std::u16string> ejected;
};

Nodes& nodes() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Nodes& n = *new Nodes;
  return n;
}

const bool kRegistered = [] {
  RegisterArea({.name = "device-nodes", .rank = 40, .reset = [] {
                  Nodes& n = nodes();
                  std::lock_guard guard(n.lock);
                  n.byDevInst.clear();
                  n.nextDevInst = 1;
                  n.ejected.clear();
                  // Lists a test forgot stay valid handles until destroyed.
                }});
  return true;
}();

}  // namespace

DWORD AddDeviceNode(DeviceNode node) {
  Nodes& n = nodes();
  std::lock_guard guard(n.lock);
  const DWORD devInst = n.nextDevInst++;
  n.byDevInst.emplace(devInst, std::move(node));
  return devInst;
}

void RemoveDeviceNode(DWORD devInst) {
  Nodes& n = nodes();
  std::lock_guard guard(n.lock);
  n.byDevInst.erase(devInst);
}

std::vector<std::u16string> EjectedDevices() {
  Nodes& n = nodes();
  std::lock_guard guard(n.lock);
  return n.ejected;
}

}  // namespace emu::devices

using emu::devices::nodes;

HDEVINFO SetupDiGetClassDevsW(const GUID* ClassGuid, LPCWSTR, HWND, DWORD Flags) {
  if (ClassGuid == nullptr || Flags != (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return INVALID_HANDLE_VALUE;
  }
  auto list = std::make_unique<emu::devices::NodeList>();
  list->interfaceClass = *ClassGuid;
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  for (const auto& [devInst, node] : n.byDevInst) {
    if (node.interfaceClass == *ClassGuid) list->devInsts.push_back(devInst);
  }
  n.lists.insert(list.get());
  return list.release();
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData) {
  auto* list = static_cast<emu::devices::NodeList*>(DeviceInfoSet);
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  if (n.lists.count(list) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (DeviceInfoData == nullptr || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  if (MemberIndex >= list->devInsts.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  DeviceInfoData->ClassGuid = list->interfaceClass;
  DeviceInfoData->DevInst = list->devInsts[MemberIndex];
  DeviceInfoData->Reserved = 0;
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  auto* list = static_cast<emu::devices::NodeList*>(DeviceInfoSet);
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  if (n.lists.erase(list) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete list;
  return TRUE;
}

CONFIGRET CM_Locate_DevNodeW(PDEVINST pdnDevInst, DEVINSTID_W pDeviceID, ULONG ulFlags) {
  if (pdnDevInst == nullptr) return CR_INVALID_POINTER;
  *pdnDevInst = 0;
  if (ulFlags != CM_LOCATE_DEVNODE_NORMAL) return CR_INVALID_FLAG;
  if (pDeviceID == nullptr) return CR_NO_SUCH_DEVNODE;
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  for (const auto& [devInst, node] : n.byDevInst) {
    if (EqualsNoCase(node.instanceId, pDeviceID)) {
      *pdnDevInst = devInst;
      return CR_SUCCESS;
    }
  }
  return CR_NO_SUCH_DEVNODE;
}

CONFIGRET CM_Get_DevNode_Status(PULONG pulStatus, PULONG pulProblemNumber, DEVINST dnDevInst, ULONG) {
  if (pulStatus == nullptr || pulProblemNumber == nullptr) return CR_INVALID_POINTER;
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  auto it = n.byDevInst.find(dnDevInst);
  if (it == n.byDevInst.end()) return CR_NO_SUCH_DEVNODE;
  *pulStatus = DN_STARTED | (it->second.removable ? DN_REMOVABLE : 0);
  *pulProblemNumber = 0;
  return CR_SUCCESS;
}

CONFIGRET CM_Get_Device_IDW(DEVINST dnDevInst, LPWSTR Buffer, ULONG BufferLen, ULONG) {
  if (Buffer == nullptr) return CR_INVALID_POINTER;
  auto& n = nodes();
  std::lock_guard guard(n.lock);
  auto it = n.byDevInst.find(dnDevInst);
  if (it == n.byDevInst.end()) return CR_NO_SUCH_DEVNODE;
  if (it->second.idUnreadable) return CR_FAILURE;
  const std::u16string& id = it->second.instanceId;
  if (id.size() + 1 > BufferLen) return CR_BUFFER_SMALL;
  std::copy(id.begin(), id.end(), Buffer);
  Buffer[id.size()] = u'\0';
  return CR_SUCCESS;
}

CONFIGRET CM_Request_Device_EjectW(DEVINST dnDevInst, PPNP_VETO_TYPE pVetoType, LPWSTR pszVetoName,
                                   ULONG ulNameLength, ULONG) {
  std::function<void()> onEjected;
  {
    auto& n = nodes();
    std::lock_guard guard(n.lock);
    auto it = n.byDevInst.find(dnDevInst);
    if (it == n.byDevInst.end()) return CR_NO_SUCH_DEVNODE;
    const emu::devices::DeviceNode& node = it->second;
    if (pVetoType != nullptr) *pVetoType = static_cast<PNP_VETO_TYPE>(node.ejectResult == CR_SUCCESS ? 0 : node.vetoType);
    if (pszVetoName != nullptr && ulNameLength > 0) {
      const std::u16string name = node.ejectResult == CR_SUCCESS ? u"" : node.vetoName;
      const size_t count = std::min<size_t>(name.size(), ulNameLength - 1);
      std::copy_n(name.begin(), count, pszVetoName);
      pszVetoName[count] = u'\0';
    }
    if (node.ejectResult != CR_SUCCESS) return node.ejectResult;
    n.ejected.push_back(node.instanceId);
    onEjected = node.onEjected;
    n.byDevInst.erase(it);
  }
  // The component learns of it without the area's lock held.
  if (onEjected) onEjected();
  return CR_SUCCESS;
}
