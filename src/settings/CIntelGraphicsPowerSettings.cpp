#include "settings/CIntelGraphicsPowerSettings.h"

#include <cstring>

#include "atl_comcli.h"
#include "intel_graphics_power.h"

namespace {

constexpr DWORD kPanelDeviceType = 2;
constexpr DWORD kPanelUnusable = 1;
constexpr DWORD kDevicesPerDisplay = 4;
constexpr DWORD kLocalContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;
constexpr DWORD kAnyContext = CLSCTX_ALL;

using PanelBlock = BYTE[kIntelPanelPowerDataSize];

DWORD WordAt(const PanelBlock& block, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, block + offset, sizeof(value));
  return value;
}

void PutWordAt(PanelBlock& block, size_t offset, DWORD value) { std::memcpy(block + offset, &value, sizeof(value)); }

// The request: words 2 and 4, then the panel's id at offset 12; all else 0.
void FillRequest(PanelBlock& block, DWORD panelId) {
  std::memset(block, 0, sizeof(PanelBlock));
  PutWordAt(block, 0, 2);
  PutWordAt(block, 4, 4);
  PutWordAt(block, 12, panelId);
}

HRESULT CreateServer(DWORD context, CComPtr<IIntelGraphicsPower>& server) {
  return CoCreateInstance(CLSID_IntelGraphicsPower, nullptr, context, IID_IIntelGraphicsPower,
                          reinterpret_cast<void**>(&server));
}

// COM for the scope of one operation, undone only when it was done here.
class ThreadCom {
 public:
  ThreadCom() : m_initialized(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ThreadCom() {
    if (m_initialized) CoUninitialize();
  }
  ThreadCom(const ThreadCom&) = delete;
  ThreadCom& operator=(const ThreadCom&) = delete;

 private:
  const bool m_initialized;
};

}  // namespace

BOOL CIntelGraphicsPowerSettings::FindInternalPanel(DWORD& panelId) const {
  const CComBSTR display1(u"\\\\.\\Display1");
  const CComBSTR display2(u"\\\\.\\Display2");
  ThreadCom com;
  CComPtr<IIntelGraphicsPower> server;
  if (FAILED(CreateServer(kLocalContext, server))) return FALSE;
  // The outputs keep what the last call left in them.
  DWORD deviceId = 0;
  DWORD deviceType = 0;
  DWORD status = 0;
  bool taken = false;
  for (BSTR display : {display1.m_str, display2.m_str}) {
    if (panelId != 0) break;
    for (DWORD index = 0; index < kDevicesPerDisplay; ++index) {
      server->EnumerateDevice(display, index, &deviceId, &deviceType, &status);
      if (deviceType == kPanelDeviceType && status != kPanelUnusable) {
        panelId = deviceId;
        taken = true;
        break;
      }
    }
  }
  return taken && panelId != 0 ? TRUE : FALSE;
}

DWORD CIntelGraphicsPowerSettings::GetPanelDataWord() const {
  CComPtr<IIntelGraphicsPower> server;
  if (FAILED(CreateServer(kAnyContext, server))) return 0;
  DWORD panelId = 0;
  if (!FindInternalPanel(panelId)) return 0;
  PanelBlock block;
  FillRequest(block, panelId);
  DWORD error = 0;
  const HRESULT read = server->ReadData(GUID_IntelPanelPowerData, kIntelPanelPowerDataSize, block, &error);
  return SUCCEEDED(read) && error == 0 ? WordAt(block, 144) : 0;
}

BOOL CIntelGraphicsPowerSettings::IsPanelDataSet() const {
  ThreadCom com;
  CComPtr<IIntelGraphicsPower> server;
  if (FAILED(CreateServer(kLocalContext, server))) return FALSE;
  PanelBlock block = {};
  DWORD panelId = 0;
  if (!FindInternalPanel(panelId)) return FALSE;
  FillRequest(block, panelId);
  DWORD error = 0;
  server->ReadData(GUID_IntelPanelPowerData, kIntelPanelPowerDataSize, block, &error);
  server.Release();
  return error == 0 && WordAt(block, 144) != 0 && WordAt(block, 148) != 0 ? TRUE : FALSE;
}
