#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

// Readers see whole values only, never a mix of two writes, while writers
// change values and make and remove keys next to them.
TEST(RegistryParallel, ReadersAndWritersKeepValuesWhole) {
  constexpr int kRounds = 2000;
  reg::SetValue(u"HKCU\\P", u"V", REG_BINARY, std::vector<BYTE>(16, 0));
  std::atomic<bool> torn{false};
  std::atomic<int> writersLeft{2};
  std::vector<std::thread> threads;
  for (int w = 0; w < 2; ++w)
    threads.emplace_back([&, w] {
      HKEY key = Create(HKEY_CURRENT_USER, u"P");
      for (int i = 0; i < kRounds; ++i) {
        // Each write is one byte value repeated over a length that goes with it.
        auto b = static_cast<BYTE>(1 + (i + w) % 200);
        std::vector<BYTE> data(8 + b % 9, b);
        RegSetValueExW(key, u"V", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
        HKEY sub = Create(key, w ? u"One" : u"Two");
        RegCloseKey(sub);
        RegDeleteKeyW(key, w ? u"One" : u"Two");
      }
      RegCloseKey(key);
      --writersLeft;
    });
  for (int r = 0; r < 4; ++r)
    threads.emplace_back([&] {
      while (writersLeft > 0) {
        HKEY key = Open(HKEY_CURRENT_USER, u"P");
        BYTE data[32];
        DWORD size = sizeof(data);
        if (RegQueryValueExW(key, u"V", nullptr, nullptr, data, &size) == ERROR_SUCCESS) {
          bool whole = data[0] == 0 ? size == 16 : size == 8u + data[0] % 9;
          for (DWORD i = 1; i < size; ++i) whole = whole && data[i] == data[0];
          if (!whole) torn = true;
        }
        WCHAR name[8];
        DWORD length = 8;
        RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(torn);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
  EXPECT_FALSE(reg::KeyExists(u"HKCU\\P\\One"));
}

// Export and import take the tree's lock like the calls do.
TEST(RegistryParallel, ExportWhileWriting) {
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (DWORD i = 0; !stop; ++i) reg::SetDword(u"HKLM\\SOFTWARE\\W", u"V", i);
  });
  for (int i = 0; i < 200; ++i) {
    auto text = reg::ExportRegText();
    EXPECT_TRUE(reg::ImportRegText(text).ok);
  }
  stop = true;
  writer.join();
}

}  // namespace
