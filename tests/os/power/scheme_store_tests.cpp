/*
 * Checks the registry store behind the power schemes: its default contents, adding, activating and
 * removing a scheme, and the refusal of texts that are no GUID. The tests change the store through
 * emu::power and look at the result through the registry, so they also pin down the key layout and
 * value names. An absent or wrongly typed value reads as a marker text, so it fails a comparison
 * instead of being dereferenced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "emu/power.h"
#include "emu/registry.h"
#include "windows.h"

namespace {

std::u16string SchemeKey(std::u16string_view name) {
  return std::u16string(emu::power::kPowerSchemesKey) + u"\\" + std::u16string(name);
}

std::u16string Text(const std::optional<emu::registry::RawValue>& value) {
  if (!value || value->type != REG_SZ) return u"<none>";
  // Data is in bytes and a character takes two, so an odd last byte is dropped. A stored "Mine"
  // with its null is 10 bytes, 5 units, and the cut at the first null leaves 4. Without a null,
  // find gives npos and the whole text stays.
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

std::u16string Active() { return Text(emu::registry::GetValue(emu::power::kPowerSchemesKey, u"ActivePowerScheme")); }

TEST(SchemeStore, DefaultsAreTheThreeSchemesWithBalancedActive) {
  emu::power::InstallDefaultSchemes();
  const std::pair<std::u16string_view, const char16_t*> schemes[] = {
      {u"381b4222-f694-41f0-9685-ff5bb260df2e", u"Balanced"},
      {u"a1841308-3541-4fab-bc81-f71556f20b4a", u"Power saver"},
      {u"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c", u"High performance"},
  };
  for (const auto& [guid, name] : schemes) {
    EXPECT_EQ(Text(emu::registry::GetValue(SchemeKey(guid), u"FriendlyName")), name);
    EXPECT_NE(Text(emu::registry::GetValue(SchemeKey(guid), u"Description")), u"<none>");
  }
  EXPECT_EQ(Active(), u"381b4222-f694-41f0-9685-ff5bb260df2e");
  // As the system's code reaches it: the native view, any case of the GUID text.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          u"SYSTEM\\CurrentControlSet\\Control\\Power\\User\\PowerSchemes\\"
                          u"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(SchemeStore, AddRemoveAndActivateBySchemeText) {
  // Braces and capitals are accepted on the way in. Since registry lookups ignore case, it is the
  // exact comparison of the active text below that shows the stored form is lowercase without
  // braces.
  EXPECT_TRUE(emu::power::AddScheme(u"{0AAAAAAA-1111-2222-3333-444444444444}", u"Mine", u"My scheme"));
  EXPECT_TRUE(emu::registry::KeyExists(SchemeKey(u"0aaaaaaa-1111-2222-3333-444444444444")));
  EXPECT_TRUE(emu::power::SetActiveScheme(u"0AAAAAAA-1111-2222-3333-444444444444"));
  EXPECT_EQ(Active(), u"0aaaaaaa-1111-2222-3333-444444444444");
  EXPECT_TRUE(emu::power::RemoveScheme(u"0aaaaaaa-1111-2222-3333-444444444444"));
  EXPECT_FALSE(emu::registry::KeyExists(SchemeKey(u"0aaaaaaa-1111-2222-3333-444444444444")));
  EXPECT_FALSE(emu::power::RemoveScheme(u"0aaaaaaa-1111-2222-3333-444444444444")) << "already gone";
}

TEST(SchemeStore, TextsThatAreNoGuidChangeNothing) {
  for (std::u16string_view text : {u"", u"Balanced", u"{381b4222-f694-41f0-9685-ff5bb260df2e", u"381b4222-f694-41f0-9685",
                                   u"..\\..\\Session Manager"}) {
    EXPECT_FALSE(emu::power::AddScheme(text, u"x", u"y"));
    EXPECT_FALSE(emu::power::SetActiveScheme(text));
    EXPECT_FALSE(emu::power::RemoveScheme(text));
  }
  // No defaults are installed here, so even the parent key must still be absent; a refused call
  // that created it first would fail this.
  EXPECT_FALSE(emu::registry::KeyExists(emu::power::kPowerSchemesKey));
}

}  // namespace
