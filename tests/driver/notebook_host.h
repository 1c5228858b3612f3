// The driver in the framework's host on the simulated notebook, as a client
// of the device sees it, in virtual time from a fixed day.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/DriverGuids.h"
#include "emu/clock.h"
#include "emu/registry.h"
#include "emu/umdf_host.h"
#include "notebook/notebook.h"
#include "windows.h"

namespace notebook_host {

inline std::vector<BYTE> Word(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

inline DWORD WordAt(const std::vector<BYTE>& bytes, size_t offset = 0) {
  DWORD value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// A DWORD value as the registry holds it; none when it is missing or not 4 bytes.
inline std::optional<DWORD> RegistryDword(std::u16string_view key, std::u16string_view name) {
  const auto value = emu::registry::GetValue(key, name);
  if (!value || value->data.size() != 4) return std::nullopt;
  return WordAt(value->data);
}

class NotebookHostTest : public testing::Test {
 protected:
  void SetUp() override { emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0}); }
  void TearDown() override {
    client_.reset();
    host_.Stop();
  }

  // Installs the notebook, then starts the driver on it.
  void Start(const notebook::Profile& profile = notebook::DefaultProfile()) {
    notebook::Install(profile);
    StartHost();
  }
  void StartHost() {
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    ASSERT_EQ(host_.Start(emu::umdf::kDefaultDriverPath, CLSID_ZoltDriver), S_OK);
    client_ = host_.Open(GUID_DEVINTERFACE_ZOLT);
    ASSERT_NE(client_, nullptr);
  }
  emu::umdf::IoResult Send(ULONG code, const std::vector<BYTE>& input, size_t outputSize) {
    return client_->DeviceIoControl(code, input, outputSize);
  }

  emu::umdf::Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

}  // namespace notebook_host
