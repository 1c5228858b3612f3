/*
 * Serves the graphics driver's COM class from a configuration that does not change after
 * registration. Each activation creates an IntelGraphicsPower object, and these objects share one
 * const copy of the configuration, so they need no lock. A client finds a panel's id with
 * EnumerateDevice and puts it in the block it hands to ReadData, which checks the block and writes
 * two result words into it.
 */
#include "intel_graphics_server.h"

#include <cstring>
#include <memory>

#include "emu/com.h"
#include "intel_graphics_power.h"
#include "windows.h"

namespace notebook {
namespace {

// The driver's own error code for a block it cannot answer.
constexpr DWORD kBadRequest = 0x1;

DWORD WordAt(const BYTE* block, size_t offset) {
  DWORD value = 0;
  // Copied bytewise because a BYTE block need not be aligned for a DWORD.
  std::memcpy(&value, block + offset, sizeof(value));
  return value;
}

void PutWordAt(BYTE* block, size_t offset, DWORD value) { std::memcpy(block + offset, &value, sizeof(value)); }

class IntelGraphicsPower : public ComObject<IIntelGraphicsPower> {
 public:
  explicit IntelGraphicsPower(std::shared_ptr<const IntelGraphicsConfig> config) : m_config(std::move(config)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IIntelGraphicsPower)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<IIntelGraphicsPower*>(this);
    return S_OK;
  }

  // An index the display lacks leaves the outputs as they were.
  HRESULT STDMETHODCALLTYPE EnumerateDevice(BSTR displayName, DWORD index, DWORD* deviceId, DWORD* deviceType,
                                            DWORD* status) override {
    if (displayName == nullptr || deviceId == nullptr || deviceType == nullptr || status == nullptr) {
      return E_POINTER;
    }
    for (const GraphicsDevice& device : m_config->devices) {
      if (device.index == index && EqualsNoCase(device.display, displayName)) {
        *deviceId = device.id;
        *deviceType = device.type;
        *status = device.status;
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE ReadData(GUID blockId, DWORD size, BYTE* block, DWORD* error) override {
    if (block == nullptr || error == nullptr) return E_POINTER;
    // A wrong block id or size fails the call itself and leaves *error untouched.
    if (!IsEqualGUID(blockId, GUID_IntelPanelPowerData) || size != kIntelPanelPowerDataSize) return E_INVALIDARG;
    *error = m_config->errorCode;
    // A malformed request replaces the configured error code. Either error is reported through
    // *error with S_OK, and the block stays unchanged, so callers have to look at both results.
    if (!IsPanelRequest(block)) *error = kBadRequest;
    if (*error != 0) return S_OK;
    PutWordAt(block, 144, m_config->firstWord);
    PutWordAt(block, 148, m_config->secondWord);
    return S_OK;
  }

 private:
  ~IntelGraphicsPower() override = default;

  // The words at offsets 0, 4 and 8 must be 2, 4 and 0, and the one at 12 the id of a type 2
  // device. With the default devices 0x80000400 passes, while 0x80000100 fails because its type is
  // 1.
  bool IsPanelRequest(const BYTE* block) const {
    if (WordAt(block, 0) != 2 || WordAt(block, 4) != 4 || WordAt(block, 8) != 0) return false;
    const DWORD panel = WordAt(block, 12);
    for (const GraphicsDevice& device : m_config->devices) {
      if (device.id == panel && device.type == 2) return true;
    }
    return false;
  }

  const std::shared_ptr<const IntelGraphicsConfig> m_config;
};

}  // namespace

void InstallIntelGraphicsServer(const IntelGraphicsConfig& config) {
  if (!config.installed) {
    // Installing with installed false also withdraws a class registered by an earlier install.
    emu::com::RemoveServer(CLSID_IntelGraphicsPower);
    return;
  }
  auto shared = std::make_shared<const IntelGraphicsConfig>(config);
  emu::com::RegisterServer(CLSID_IntelGraphicsPower, CLSCTX_LOCAL_SERVER, [shared](REFIID riid, void** ppv) {
    auto* server = new IntelGraphicsPower(shared);
    const HRESULT hr = server->QueryInterface(riid, ppv);
    // Gives up the creating reference. After a successful query the caller's reference keeps the
    // object alive; after a failed one this call destroys it.
    server->Release();
    return hr;
  });
}

}  // namespace notebook
