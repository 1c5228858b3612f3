// The registry places of Rapid Resume as tests prime and read them, and a way
// to run a case in a process of its own for what is bound once per process.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "emu/registry.h"
#include "windows.h"

namespace rapid_resume_fixture {

inline constexpr char16_t kUserKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume";
inline constexpr char16_t kMachineKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\RapidResume";
inline constexpr char16_t kUserDebugKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume\\Debug";
inline constexpr char16_t kSetupKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Setup";
inline constexpr char16_t kNativeSetupKey[] = u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV\\Setup";

inline std::optional<DWORD> UserDword(std::u16string_view name) {
  const auto value = emu::registry::GetValue(kUserKey, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
}

inline void SetSsd(DWORD value) { ASSERT_TRUE(emu::registry::SetDword(kSetupKey, u"PhisicalDrive0IsSSD", value)); }
inline void SetDebug(DWORD value) { ASSERT_TRUE(emu::registry::SetDword(kUserDebugKey, u"Debug", value)); }

// The sensor, the logger and the action object are bound or made once per
// process; a case about that first use runs in a process of its own (the
// case's test body runs again there, so its priming happens there too). The
// check answers an empty text when it holds, else what went wrong.
inline void InFreshProcess(const std::function<std::string()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string failure = check();
        if (!failure.empty()) {
          std::fputs(failure.c_str(), stderr);
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace rapid_resume_fixture
