// Requests through the framework host from several client threads: the queue
// dispatches in parallel, so the time per request should not grow with the
// thread count the way a serialized queue's would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "battery/CZoltBatteryTotal.h"
#include "emu/machine.h"
#include "emu/umdf_host.h"
#include "notebook/notebook.h"

namespace {

constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};

struct Driver {
  emu::umdf::Host host;
  std::unique_ptr<emu::umdf::Client> client;
};

Driver& StartedDriver() {
  static Driver* driver = [] {
    emu::ResetMachine();
    notebook::Install(notebook::DefaultProfile());
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    auto* d = new Driver;
    d->host.Start(emu::umdf::kDefaultDriverPath, kDriverClass);
    d->client = d->host.Open(kDeviceInterface);
    return d;
  }();
  return *driver;
}

void BM_UnknownCodeRequest(benchmark::State& state) {
  Driver& driver = StartedDriver();
  for (auto _ : state) {
    auto result = driver.client->DeviceIoControl(0x6000, {}, 4);
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(BM_UnknownCodeRequest)->Threads(1)->Threads(4)->UseRealTime();

// The combined battery's status through the host; with 8 clients the
// combined battery's one mutex is the only serialization.
void BM_BatteryStatusRequest(benchmark::State& state) {
  Driver& driver = StartedDriver();
  const std::vector<BYTE> combined = {0, 0, 0, 0};
  for (auto _ : state) {
    auto result = driver.client->DeviceIoControl(0x6024, combined, 309);
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(BM_BatteryStatusRequest)->Threads(1)->Threads(8)->UseRealTime();

// The same work without the host: update and copy, as the handler does them.
void BM_BatteryStatusDirect(benchmark::State& state) {
  Driver& driver = StartedDriver();
  benchmark::DoNotOptimize(&driver);
  static CZoltExtDllQkpwr firmware(CString(notebook::DefaultProfile().installDir));
  static CZoltBatteryTotal total(&firmware);
  BYTE record[309];
  for (auto _ : state) {
    total.Update();
    total.GetBatteryStatus(0, record);
    benchmark::DoNotOptimize(record[8]);
  }
}
BENCHMARK(BM_BatteryStatusDirect)->Threads(1)->UseRealTime();

}  // namespace
