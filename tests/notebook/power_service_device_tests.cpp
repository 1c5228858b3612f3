/*
 * Installs the power service from a config and checks what it leaves in the emulated registry,
 * reading the value through the Windows registry calls.
 */
#include <gtest/gtest.h>

#include "emu/registry.h"
#include "notebook/power_service.h"
#include "windows.h"

namespace {

// Returns 0 when the key cannot be opened and then leaves type untouched, so the caller has to
// look at result before trusting the value.
DWORD ReadType2(LONG& result, DWORD& type) {
  HKEY key = nullptr;
  result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters\\Capability",
                         0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return 0;
  DWORD value = 0;
  // On input this is the buffer's size, which RegQueryValueExW needs to know how much it may
  // write.
  DWORD size = sizeof(value);
  result = RegQueryValueExW(key, u"Type2", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  return value;
}

TEST(PowerServiceRegistry, PublishesTheCapabilityAsADword) {
  notebook::PowerServiceConfig config;
  config.capability = 0x000C0880;
  notebook::InstallPowerService(config);
  LONG result = 0;
  DWORD type = 0;
  EXPECT_EQ(ReadType2(result, type), 0x000C0880u);
  EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST(PowerServiceRegistry, AbsentServiceLeavesNoKey) {
  notebook::PowerServiceConfig config;
  config.installed = false;
  notebook::InstallPowerService(config);
  EXPECT_FALSE(emu::registry::KeyExists(notebook::kPowerServiceCapabilityKey));
}

}  // namespace
