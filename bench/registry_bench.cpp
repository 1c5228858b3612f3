// Registry reads from several threads at once: they share the tree's lock, so
// the time per read should stay close to the single-thread figure when the
// thread count grows (compare the rows of one run, not runs with each other).
#include <benchmark/benchmark.h>

#include <mutex>

#include "emu/machine.h"
#include "emu/registry.h"
#include "windows.h"

namespace {

constexpr char16_t kKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data";

void PrimeOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    emu::ResetMachine();
    emu::registry::SetDword(kKey, u"MaxNumOfScheme", 12);
  });
}

void BM_RegistryRead(benchmark::State& state) {
  PrimeOnce();
  for (auto _ : state) {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Data", 0, KEY_READ | KEY_WOW64_32KEY, &key);
    DWORD value = 0;
    DWORD size = sizeof(value);
    RegQueryValueExW(key, u"MaxNumOfScheme", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_RegistryRead)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
