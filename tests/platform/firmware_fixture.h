// The firmware-interface wrapper over the simulated notebook's library, in
// virtual time so that the brightness retries cost nothing.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "emu/clock.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "notebook/firmware_library.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "windows.h"

namespace firmware_fixture {

inline constexpr char16_t kInstallDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
inline constexpr char16_t kNlsKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS";

class FirmwareTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    start_ = emu::clock::Now();
  }

  // A fresh machine within one test, for tables whose cases need one each.
  void FreshMachine() {
    emu::ResetMachine();
    SetUp();
  }

  static void Install(const notebook::FirmwareConfig& config = {}) {
    notebook::InstallFirmwareLibrary(config, kInstallDir, notebook::Files::Put);
  }
  static std::unique_ptr<CZoltExtDllQkpwr> Wrapper() {
    return std::make_unique<CZoltExtDllQkpwr>(CString(kInstallDir));
  }
  static void SetNls(bool nls, bool airplane) {
    ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", nls ? u"1" : u"0"));
    ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"NLSAirplane", airplane ? u"1" : u"0"));
  }
  // Virtual milliseconds since SetUp.
  ULONGLONG ElapsedMs() const { return (emu::clock::Now() - start_) / 10000; }

  ULONGLONG start_ = 0;
};

}  // namespace firmware_fixture
