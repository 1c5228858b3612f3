// The Extreme Battery Life mode switched on and off through the host on the
// default notebook with the mode available, in virtual time. The counter
// "virtual_ms" is how far the platform's clock moved per switch pair: every
// wait of the switch (the processes it starts, its time-outs) is in virtual
// time, so the wall time is the work alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "driver/IoControlCodes.h"
#include "emu/clock.h"
#include "emu/machine.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "emu/umdf_host.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"

namespace {

constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};

void BM_BatteryLifeSwitchOnAndOff(benchmark::State& state) {
  emu::ResetMachine();
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
  notebook::Install(notebook::ProfileNamed("battery_life"));
  emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
  emu::umdf::Host host;
  host.Start(emu::umdf::kDefaultDriverPath, kDriverClass);
  std::unique_ptr<emu::umdf::Client> client = host.Open(kDeviceInterface);
  const std::vector<BYTE> on = {1, 0, 0, 0};
  const std::vector<BYTE> off = {2, 0, 0, 0};

  const ULONGLONG start = emu::clock::Now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(client->DeviceIoControl(IOCTL_ZOLT_EBL_SWITCH, on, 0).status);
    benchmark::DoNotOptimize(client->DeviceIoControl(IOCTL_ZOLT_EBL_SWITCH, off, 0).status);
  }
  const double virtualMs = static_cast<double>(emu::clock::Now() - start) / 10000.0;
  state.counters["virtual_ms"] = benchmark::Counter(virtualMs, benchmark::Counter::kAvgIterations);
  client.reset();
  host.Stop();
  emu::processes::WaitForAllEnded();
  emu::ResetMachine();
}
BENCHMARK(BM_BatteryLifeSwitchOnAndOff)->Unit(benchmark::kMicrosecond);

}  // namespace
