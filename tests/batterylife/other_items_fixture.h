// The machine the other group's battery-life items run on: a notebook
// installed from a profile, the kernel driver's capability flags read as a
// switch does, COM on the test's thread, and the per-user values the items
// keep.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "battery_life_registry.h"
#include "control/CKZTInfo.h"
#include "emu/registry.h"
#include "notebook/notebook.h"
#include "windows.h"

namespace other_items {

using battery_life_registry::Dword;
using battery_life_registry::kUserEbl;
using battery_life_registry::kUserOriginal;
using battery_life_registry::kUserResult;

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
