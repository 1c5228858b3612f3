// The machine the setting and item tests run on: the operating system's
// schemes and setting catalog, and a resource library holding the texts the
// settings' fixed choices and the minute item use.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "platform/CGuid.h"
#include "windows.h"

namespace setting_fixture {

inline constexpr char16_t kResourceLibrary[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV\\US\\texts.dll";

inline const std::map<UINT, std::u16string>& ResourceTexts() {
  static const std::map<UINT, std::u16string> texts = {
      {321, u"Brightness step"}, {341, u"Maximum performance"},
      {342, u"Adaptive"},        {343, u"Balanced"},
      {344, u"Battery saving"},  {400, u"Never"},
      {754, u"minutes"},         {755, u"minute"},
      {810, u"Integrated GPU"},  {811, u"Discrete GPU"},
      {815, u"Immediately"},     {824, u"Never turn off"},
  };
  return texts;
}

inline std::u16string Str(const CString& text) { return std::u16string(static_cast<LPCWSTR>(text)); }

inline CGuid G(const GUID& guid) { return CGuid(guid); }

class SettingTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog();
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    if (m_texts != nullptr) FreeLibrary(m_texts);
  }

  // Makes the texts above the module's resources.
  void UseResourceTexts() {
    emu::loader::Component component;
    component.match = kResourceLibrary;
    component.strings = ResourceTexts();
    ASSERT_TRUE(emu::files::PutBytes(kResourceLibrary, "texts"));
    emu::loader::RegisterComponent(std::move(component));
    m_texts = LoadLibraryW(kResourceLibrary);
    ASSERT_NE(m_texts, nullptr);
    AfxSetResourceHandle(m_texts);
  }

  // A setting of the catalog added by hand: possible value i is named names[i]
  // and has the value values[i].
  static void AddIndexSetting(const GUID& subgroup, const GUID& setting, const std::vector<std::u16string>& names,
                              const std::vector<DWORD>& values) {
    const std::u16string key = emu::powrprof::SettingKey(subgroup, setting);
    ASSERT_TRUE(emu::registry::SetString(key, u"FriendlyName", u"Test setting"));
    for (size_t i = 0; i < names.size(); ++i) {
      const std::u16string possible = key + u"\\PossibleValues\\" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      ASSERT_TRUE(emu::registry::SetString(possible, u"FriendlyName", names[i]));
      ASSERT_TRUE(emu::registry::SetDword(possible, u"SettingValue", values[i]));
    }
  }

  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const auto& record : emu::powrprof::CallLog()) {
      if (record.function.rfind(prefix, 0) == 0) calls.push_back(record.function);
    }
    return calls;
  }

  static DWORD Scheme(emu::powrprof::Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting) {
    return emu::powrprof::SchemeValue(line, scheme, subgroup, setting).value_or(0xDEADBEEF);
  }

  HMODULE m_texts = nullptr;
};

// A test subgroup and setting of our own.
inline constexpr GUID kTestSubgroup{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
inline constexpr GUID kTestSetting{0x66666666, 0x7777, 0x8888, {0x99, 0x99, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}};

}  // namespace setting_fixture
