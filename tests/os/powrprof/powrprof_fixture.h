// A machine with the default schemes and the setting catalog, and the
// library's exports reached the way the system reaches them: by name, per call.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "windows.h"

class PowrprofTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog();
  }


 public:
  // Through void (*)(), the one function type every other converts to quietly.
  template <typename Fn>
  static Fn Export(const char* name) {
    HMODULE module = LoadLibraryExW(u"POWRPROF.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    FreeLibrary(module);
    return fn;
  }

  static std::u16string TextOf(const UCHAR* buffer, DWORD size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), buffer, text.size() * 2);
    return text.substr(0, text.find(u'\0'));
  }
};
