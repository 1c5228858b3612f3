// The controller's three requests, row beside row: each handler called
// directly on the simulated notebook without the framework, the same request
// through the host, and the floor under any host: a bare cross-thread round
// trip. Then airplane get from 1, 4 and 8 client threads, which must scale.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "driver/CDriverModule.h"
#include "driver/CIoQueueCallback.h"
#include "driver/IoControlCodes.h"
#include "emu/machine.h"
#include "emu/umdf_host.h"
#include "notebook/notebook.h"
#include "notebook/notify_peer.h"

namespace {

constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};
const std::vector<BYTE> kGet = {1, 0, 0, 0};

// One machine for every row: the default notebook with the peer's objects,
// the driver in the host, and the frame's own copy for the direct calls.
struct Machine {
  emu::umdf::Host host;
  std::unique_ptr<emu::umdf::Client> client;
  std::unique_ptr<CIoQueueCallback> queue;
};

Machine& TheMachine() {
  static Machine* machine = [] {
    emu::ResetMachine();
    notebook::Install(notebook::DefaultProfile());
    std::string error;
    notebook::NotifyPeerCreate(error);
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    auto* m = new Machine;
    m->host.Start(emu::umdf::kDefaultDriverPath, kDriverClass);
    m->client = m->host.Open(kDeviceInterface);
    g_DriverModule.InitializeInstance();
    g_DriverModule.GetController();
    m->queue = std::make_unique<CIoQueueCallback>();
    return m;
  }();
  return *machine;
}

// The get of a switch request, called on the queue object without the framework.
template <HRESULT (CIoQueueCallback::*Operation)(SwitchOperation, DWORD, DWORD&)>
void BM_DirectSwitchGet(benchmark::State& state) {
  CIoQueueCallback& queue = *TheMachine().queue;
  for (auto _ : state) {
    DWORD word = 0;
    benchmark::DoNotOptimize((queue.*Operation)(SwitchOperation::Get, 1, word));
    benchmark::DoNotOptimize(word);
  }
}
BENCHMARK(BM_DirectSwitchGet<&CIoQueueCallback::OnDeviceSwitches>)->Name("BM_DirectDeviceSwitchesGet");
BENCHMARK(BM_DirectSwitchGet<&CIoQueueCallback::OnAirplaneMode>)->Name("BM_DirectAirplaneGet");

void BM_DirectPoll(benchmark::State& state) {
  CIoQueueCallback& queue = *TheMachine().queue;
  BYTE output[4] = {};
  RequestBuffers buffers;
  buffers.output = output;
  buffers.outputSize = sizeof(output);
  for (auto _ : state) {
    SIZE_T bytes = 0;
    benchmark::DoNotOptimize(queue.OnPollNotification(buffers, bytes));
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DirectPoll);

void HostRequest(benchmark::State& state, ULONG code, const std::vector<BYTE>& input) {
  emu::umdf::Client& client = *TheMachine().client;
  for (auto _ : state) {
    auto result = client.DeviceIoControl(code, input, 4);
    benchmark::DoNotOptimize(result.status);
  }
}

void BM_HostDeviceSwitchesGet(benchmark::State& state) { HostRequest(state, IOCTL_ZOLT_DEVICE_SWITCHES, kGet); }
BENCHMARK(BM_HostDeviceSwitchesGet);

void BM_HostAirplaneGet(benchmark::State& state) { HostRequest(state, IOCTL_ZOLT_AIRPLANE_MODE, kGet); }
BENCHMARK(BM_HostAirplaneGet);

void BM_HostPoll(benchmark::State& state) { HostRequest(state, IOCTL_ZOLT_POLL_NOTIFICATION, {}); }
BENCHMARK(BM_HostPoll);

// A word handed to a waiting thread and answered, nothing else.
void BM_CrossThreadRoundTrip(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable changed;
  DWORD question = 0;
  DWORD answer = 0;
  bool stop = false;
  std::thread answerer([&] {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      changed.wait(held, [&] { return stop || question != 0; });
      if (stop) return;
      answer = question + 1;
      question = 0;
      changed.notify_all();
    }
  });
  DWORD word = 1;
  for (auto _ : state) {
    std::unique_lock<std::mutex> held(lock);
    question = word;
    answer = 0;
    changed.notify_all();
    changed.wait(held, [&] { return answer != 0; });
    word = answer;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    stop = true;
  }
  changed.notify_all();
  answerer.join();
  benchmark::DoNotOptimize(word);
}
BENCHMARK(BM_CrossThreadRoundTrip);

void BM_HostAirplaneGetParallel(benchmark::State& state) {
  HostRequest(state, IOCTL_ZOLT_AIRPLANE_MODE, kGet);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostAirplaneGetParallel)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
