// The machine the other group's battery-life items run on: a notebook
// installed from a profile, the kernel driver's capability flags read as a
// switch does, COM on the test's thread, and the per-user values the items
// keep.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "control/CKZTInfo.h"
#include "emu/registry.h"
#include "notebook/notebook.h"
#include "windows.h"

namespace other_items {

inline constexpr char16_t kUserEbl[] = u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife";
inline constexpr char16_t kUserOriginal[] =
    u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Original";
inline constexpr char16_t kUserResult[] =
    u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Result";

inline std::optional<DWORD> Dword(std::u16string_view key, std::u16string_view name) {
  const auto value = emu::registry::GetValue(key, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  DWORD word = 0;
  std::memcpy(&word, value->data.data(), 4);
  return word;
}

struct ComThread {
  ComThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~ComThread() { CoUninitialize(); }
};

class OtherItemTest : public testing::Test {
 protected:
  void SetUp() override { Install(notebook::DefaultProfile()); }

  static void Install(const notebook::Profile& profile) {
    notebook::Install(profile);
    CKZTInfo::GetInstance().RefreshCapabilities();
  }
  static void Enable(std::u16string_view name) { ASSERT_TRUE(emu::registry::SetDword(kUserEbl, name, 1)); }

  ComThread m_com;
};

}  // namespace other_items
