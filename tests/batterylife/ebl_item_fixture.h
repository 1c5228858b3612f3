// The machine the battery-life item tests run on: the default notebook (or
// another profile), with readers of the values an item keeps under "Original".
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "emu/machine.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "windows.h"

namespace ebl_item_fixture {

inline constexpr char16_t kOriginal[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Original";

inline std::optional<DWORD> OriginalDword(std::u16string_view name) {
  const auto value = emu::registry::GetValue(kOriginal, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  DWORD dword = 0;
  std::memcpy(&dword, value->data.data(), 4);
  return dword;
}

inline std::optional<std::u16string> OriginalText(std::u16string_view name) {
  const auto value = emu::registry::GetValue(kOriginal, name);
  if (!value || value->type != REG_SZ) return std::nullopt;
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

class EblItemTest : public testing::Test {
 protected:
  void SetUp() override { notebook::Install(notebook::DefaultProfile()); }
  // A fresh machine with another notebook.
  static void Reinstall(const notebook::Profile& profile) {
    emu::processes::WaitForAllEnded();
    emu::ResetMachine();
    notebook::Install(profile);
  }
  // The items start programs they do not wait for.
  void TearDown() override { emu::processes::WaitForAllEnded(); }
};

}  // namespace ebl_item_fixture
