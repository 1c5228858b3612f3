// The default schemes with the setting catalog, mirrored as the test asks,
// and what the tests read back of the power library and the registry.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "guid_printing.h"
#include "platform/CPowerSchemeTable.h"
#include "platform/CZoltExtDllZtpiForVista.h"
#include "platform/GuidTextAndMarkers.h"

namespace ztpi_test {

inline constexpr char16_t kMirror[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes";
inline constexpr DWORD kNone = 0xFFFFFFFF;

inline const CGuid& Balanced() {
  static const CGuid guid = StringToGuid(u"381B4222-F694-41F0-9685-FF5BB260DF2E");
  return guid;
}
inline const CGuid& Saver() {
  static const CGuid guid = StringToGuid(u"A1841308-3541-4FAB-BC81-F71556F20B4A");
  return guid;
}
inline const CGuid& High() {
  static const CGuid guid = StringToGuid(u"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C");
  return guid;
}

inline std::u16string MirrorKey(const CGuid& scheme) {
  return std::u16string(kMirror) + u"\\" + std::u16string(scheme.ToString().View());
}
inline std::u16string OSSchemeKey(const CGuid& scheme) {
  return std::u16string(emu::power::kPowerSchemesKey) + u"\\" + std::u16string(scheme.ToString().View());
}
inline void Mirror(const CGuid& scheme, DWORD index) { emu::registry::SetDword(MirrorKey(scheme), u"SchemeID", index); }

// The calls of one export, in order.
inline std::vector<emu::powrprof::CallRecord> CallsOf(const std::string& function) {
  std::vector<emu::powrprof::CallRecord> calls;
  for (const auto& call : emu::powrprof::CallLog())
    if (call.function == function) calls.push_back(call);
  return calls;
}

inline std::optional<GUID> ActiveScheme() {
  const auto value = emu::registry::GetValue(emu::power::kPowerSchemesKey, u"ActivePowerScheme");
  if (!value) return std::nullopt;
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * 2);
  return StringToGuid(text.c_str()).Value();
}

// Without its processor-state settings the processor speed cannot be written,
// so no scheme policy record can be written whole.
inline void RemoveProcessorStates() {
  emu::registry::DeleteKeyTree(
      emu::powrprof::SettingKey(GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM));
}

// Balanced (active) at 10, power saver at 11, high performance at 12.
class ZtpiSchemes : public testing::Test {
 protected:
  void SetUp() override {
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog();
    Mirror(Balanced(), 10);
    Mirror(Saver(), 11);
    Mirror(High(), 12);
    emu::powrprof::ClearCallLog();
  }
};

}  // namespace ztpi_test
