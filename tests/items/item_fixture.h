// The machine the item tests run on: the default notebook with its schemes
// mirrored under indexes, and helpers to prime and read the scheme texts and
// the power source.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "platform/CGuid.h"
#include "platform/GuidTextAndMarkers.h"
#include "windows.h"

namespace item_fixture {

// The simulated registry takes full paths, so the 32-bit node is spelled out here. OpenMirror
// leaves it out and passes KEY_WOW64_32KEY, which leads to the same key.
inline constexpr char16_t kMirror[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes";
inline constexpr char16_t kBalancedText[] = u"381B4222-F694-41F0-9685-FF5BB260DF2E";
inline constexpr char16_t kSaverText[] = u"A1841308-3541-4FAB-BC81-F71556F20B4A";
// The balanced scheme is mirrored as index 0, the power saver as 1; 7 has no scheme.
inline constexpr UINT kBalanced = 0;
inline constexpr UINT kSaver = 1;
inline constexpr UINT kNoScheme = 7;

inline CGuid Guid(const char16_t* text) { return StringToGuid(text); }
inline std::u16string MirrorKey(const char16_t* schemeText) { return std::u16string(kMirror) + u"\\" + schemeText; }

// Replaces the whole power status; the battery fields are left at zero.
inline void SetLinePower(bool online) {
  SYSTEM_POWER_STATUS status = {};
  status.ACLineStatus = online ? 1 : 0;
  emu::sysinfo::SetPowerStatus(status);
}

class ItemTest : public testing::Test {
 protected:
  void SetUp() override { Install(notebook::DefaultProfile()); }

  // Derived fixtures call this again with their own profile. It writes the scheme indexes after
  // the notebook is installed and returns to the balanced scheme on line power, the state tests
  // may assume unless they change it.
  static void Install(const notebook::Profile& profile) {
    notebook::Install(profile);
    emu::registry::SetDword(MirrorKey(kBalancedText), u"SchemeID", kBalanced);
    emu::registry::SetDword(MirrorKey(kSaverText), u"SchemeID", kSaver);
    emu::power::SetActiveScheme(kBalancedText);
    SetLinePower(true);
  }

  static void PutText(UINT scheme, const char16_t* name, std::u16string_view text) {
    emu::registry::SetString(MirrorKey(SchemeText(scheme)), name, text);
  }
  // The stored text, none when the value is missing.
  static std::optional<std::u16string> Text(UINT scheme, const char16_t* name) {
    const auto value = emu::registry::GetValue(MirrorKey(SchemeText(scheme)), name);
    if (!value) return std::nullopt;
    // The data size is in bytes, two for each character. Trailing terminators are cut off below,
    // so texts stored with and without one compare equal; TextBytes gives the raw size where the
    // terminator matters.
    std::u16string text(value->data.size() / 2, u'\0');
    std::memcpy(text.data(), value->data.data(), text.size() * 2);
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
  }
  static std::optional<size_t> TextBytes(UINT scheme, const char16_t* name) {
    const auto value = emu::registry::GetValue(MirrorKey(SchemeText(scheme)), name);
    if (!value) return std::nullopt;
    return value->data.size();
  }
  // The caller must close the key. If opening fails, the test is marked failed and null is
  // returned.
  static HKEY OpenMirror(UINT scheme, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(u"SOFTWARE\\Tavrin\\ZOLTV\\PowerSchemes\\") + SchemeText(scheme);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | KEY_WOW64_32KEY, &key), ERROR_SUCCESS);
    return key;
  }
  // Every index but the saver's gives the balanced scheme, kNoScheme too, so the text helpers
  // can't be used to reach a missing scheme.
  static const char16_t* SchemeText(UINT scheme) { return scheme == kSaver ? kSaverText : kBalancedText; }
};

}  // namespace item_fixture
