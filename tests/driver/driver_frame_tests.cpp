// The frame's parts below the host: the switch-request pattern, the
// exception barrier, the module's first-use guard and the monitor's stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <thread>

#include "background_fixture.h"
#include "atl.h"
#include "driver/CDeviceCallback.h"
#include "driver/CDriverCallback.h"
#include "driver/DriverGuids.h"
#include "platform/Trace.h"
#include "driver/CDriverModule.h"
#include "driver/ExceptionBarrier.h"
#include "driver/RequestBuffers.h"
#include "emu/registry.h"
#include "emu/trace.h"

namespace {

using testing::ElementsAre;

struct SwitchCall {
  SwitchOperation operation;
  DWORD word;
};

TEST(SwitchRequest, SharedBufferCannotTurnAGetIntoASet) {
  // Buffered transfer: input and output are one buffer.
  BYTE shared[4] = {1, 0, 0, 0};
  const RequestBuffers buffers{shared, 4, shared, 4};
  std::vector<SwitchCall> calls;
  SIZE_T bytes = 0;

  const HRESULT hr = RunSwitchRequest(buffers, bytes, [&](SwitchOperation op, DWORD word, DWORD& state) {
    calls.push_back({op, word});
    state = 0x00000302;  // a state whose low byte reads as "set"
    return S_OK;
  });

  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(bytes, 4u);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, SwitchOperation::Get);
  EXPECT_THAT(shared, ElementsAre(0x02, 0x03, 0, 0));
}

TEST(SwitchRequest, TheOperationByteDecidesAndOnlyOneAndTwoAreTaken) {
  struct Case {
    DWORD word;
    HRESULT expected;
    bool called;
  };
  const Case cases[] = {
      {0x00000000, E_INVALIDARG, false}, {0x00000003, E_INVALIDARG, false}, {0x000003FF, E_INVALIDARG, false},
      {0x00000301, S_OK, true},          {0x00000202, S_OK, true},
  };
  for (const Case& c : cases) {
    BYTE input[4];
    std::memcpy(input, &c.word, 4);
    BYTE output[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    bool called = false;
    DWORD seenWord = 0;
    SIZE_T bytes = 0;
    const HRESULT hr = RunSwitchRequest({input, 4, output, 4}, bytes, [&](SwitchOperation op, DWORD word, DWORD& state) {
      called = true;
      seenWord = word;
      EXPECT_EQ(static_cast<BYTE>(op), static_cast<BYTE>(c.word & 0xFF));
      state = 0;
      return S_OK;
    });
    EXPECT_EQ(hr, c.expected) << std::hex << c.word;
    EXPECT_EQ(called, c.called) << std::hex << c.word;
    EXPECT_EQ(bytes, c.called ? 4u : 0u) << std::hex << c.word;
    if (called) {
      EXPECT_EQ(seenWord, c.word);
    } else {
      EXPECT_THAT(output, ElementsAre(0xEE, 0xEE, 0xEE, 0xEE));
    }
  }
}

TEST(SwitchRequest, AFailingOperationIsPassedOnWithNoBytes) {
  BYTE input[4] = {2, 1, 0, 0};
  BYTE output[4] = {};
  SIZE_T bytes = 0;
  EXPECT_EQ(RunSwitchRequest({input, 4, output, 4}, bytes, [](SwitchOperation, DWORD, DWORD&) { return E_NOTIMPL; }),
            E_NOTIMPL);
  EXPECT_EQ(bytes, 0u);
}

TEST(ExceptionBarrier, EveryExceptionBecomesAnHResult) {
  struct Case {
    const char* what;
    void (*thrower)();
    HRESULT expected;
  };
  const Case cases[] = {
      {"CMemoryException", [] { AfxThrowMemoryException(); }, E_OUTOFMEMORY},
      {"CFileException", [] { AfxThrowFileException(CFileException::fileNotFound); }, E_UNEXPECTED},
      {"bad_alloc", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
      {"runtime_error", [] { throw std::runtime_error("boom"); }, E_UNEXPECTED},
      {"int", [] { throw 7; }, E_UNEXPECTED},
  };
  DriverTraceInitialize();
  emu::trace::ClearEvents();
  for (const Case& c : cases) {
    EXPECT_EQ(CallWithoutThrowing(u"test", [&]() -> HRESULT {
                c.thrower();
                return S_OK;
              }),
              c.expected)
        << c.what;
  }
  EXPECT_EQ(CallWithoutThrowing(u"test", [] { return S_FALSE; }), S_FALSE);
  const auto events = emu::trace::Events();
  DriverTraceCleanup();
  ASSERT_EQ(events.size(), std::size(cases));
  for (const auto& e : events) EXPECT_EQ(e.level, TRACE_LEVEL_ERROR);
}

// The settings a driver makes on the device-initialization object, in order.
class RecordingDeviceInit final
    : public CComObjectImpl<RecordingDeviceInit, IWDFDeviceInitialize, &IID_IWDFDeviceInitialize> {
 public:
  ULONG STDMETHODCALLTYPE GetSynchronizationScope() override { return 0; }
  void STDMETHODCALLTYPE SetSynchronizationScope(ULONG scope) override { calls.push_back("scope " + std::to_string(scope)); }
  BOOL STDMETHODCALLTYPE GetPowerPolicyOwnership() override { return FALSE; }
  void STDMETHODCALLTYPE SetPowerPolicyOwnership(BOOL owner) override { calls.push_back("owner " + std::to_string(owner)); }
  std::vector<std::string> calls;
};

class RefusingDriver final : public CComObjectImpl<RefusingDriver, IWDFDriver, &IID_IWDFObject, &IID_IWDFDriver> {
 public:
  void STDMETHODCALLTYPE SetContext(void*) override {}
  HRESULT STDMETHODCALLTYPE GetContext(void**) override { return S_FALSE; }
  void STDMETHODCALLTYPE Lock() override {}
  void STDMETHODCALLTYPE Unlock() override {}
  HRESULT STDMETHODCALLTYPE CreateDevice(IWDFDeviceInitialize* init, IUnknown* callback, IWDFDevice** device) override {
    auto* recording = static_cast<RecordingDeviceInit*>(init);
    recording->calls.push_back("CreateDevice");
    callbackAnswersHardware = callback->QueryInterface(IID_IPnpCallbackHardware, &probe) == S_OK;
    if (probe != nullptr) static_cast<IUnknown*>(probe)->Release();
    *device = nullptr;
    return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  }
  bool callbackAnswersHardware = false;
  void* probe = nullptr;
};

TEST(DriverCallback, AFailedDeviceCreationIsTracedAndReturnedUnchanged) {
  auto* init = new RecordingDeviceInit;
  init->AddRef();
  auto* driver = new RefusingDriver;
  driver->AddRef();
  IDriverEntry* entry = nullptr;
  ASSERT_EQ(CDriverCallback::CreateInstance(IID_IDriverEntry, reinterpret_cast<void**>(&entry)), S_OK);
  const LONG locks = g_DriverModule.GetLockCount();
  DriverTraceInitialize();
  emu::trace::ClearEvents();

  EXPECT_EQ(entry->OnDeviceAdd(driver, init), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));

  const auto events = emu::trace::Events();
  DriverTraceCleanup();
  EXPECT_THAT(init->calls, ElementsAre("scope 0", "owner 1", "CreateDevice"));
  EXPECT_TRUE(driver->callbackAnswersHardware);
  // The device callback went with the last reference CreateDevice did not keep.
  EXPECT_EQ(g_DriverModule.GetLockCount(), locks);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().level, TRACE_LEVEL_ERROR);
  entry->Release();
  driver->Release();
  init->Release();
}

TEST(DriverModule, ParallelFirstUsesInitializeTheControllerOnce) {
  ASSERT_TRUE(emu::registry::SetString(background_fixture::kInstallPathKey, u"", background_fixture::kInstallDir));
  size_t callsOfOneInitialization = 0;
  {
    CDriverModule reference;
    reference.InitializeInstance();
    emu::registry::ClearCallLog();
    reference.GetController();
    callsOfOneInitialization = emu::registry::CallLog().size();
  }
  ASSERT_GT(callsOfOneInitialization, 0u);

  CDriverModule module;
  module.InitializeInstance();
  EXPECT_FALSE(module.IsControllerInitialized());
  emu::registry::ClearCallLog();
  constexpr int kThreads = 8;
  std::vector<CZoltCtrl*> seen(kThreads, nullptr);
  std::vector<BOOL> initialized(kThreads, FALSE);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      seen[i] = module.GetController();
      initialized[i] = module.IsControllerInitialized();
    });
  }
  for (auto& t : threads) t.join();

  EXPECT_EQ(emu::registry::CallLog().size(), callsOfOneInitialization);
  EXPECT_NE(seen[0], nullptr);
  EXPECT_THAT(seen, testing::Each(seen[0]));
  EXPECT_THAT(initialized, testing::Each(TRUE));
  EXPECT_EQ(seen[0]->GetInstallPath(), CString(background_fixture::kInstallDir));
}

TEST(DriverModule, WithoutTheResourceLibraryTheModuleStillInitializes) {
  ASSERT_TRUE(emu::registry::SetString(background_fixture::kInstallPathKey, u"", background_fixture::kInstallDir));
  DriverTraceInitialize();
  emu::trace::ClearEvents();
  CDriverModule module;
  EXPECT_TRUE(module.GetLanguageFolder().IsEmpty());

  module.InitializeInstance();

  const auto events = emu::trace::Events();
  DriverTraceCleanup();
  // Neither the language's folder nor "US" has the library: the last attempt's folder stays.
  EXPECT_EQ(module.GetLanguageFolder(), CString(u"US"));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, TRACE_LEVEL_ERROR);
  EXPECT_NE(module.GetController(), nullptr);
}

// The process's module object as the monitor reaches it: made once, with the
// fixture's install directory.
void UseTheProcessModule() {
  static const bool made = [] {
    emu::registry::SetString(background_fixture::kInstallPathKey, u"", background_fixture::kInstallDir);
    g_DriverModule.InitializeInstance();
    return true;
  }();
  ASSERT_TRUE(made);
}

TEST(DeviceCallback, ASecondPreparationWhileTheMonitorRunsIsRefusedAndTraced) {
  background_fixture::Install();
  UseTheProcessModule();
  DriverTraceInitialize();
  emu::trace::ClearEvents();
  auto* device = new CDeviceCallback;
  device->AddRef();
  ASSERT_EQ(device->StartMonitor(), S_OK);
  ASSERT_TRUE(background_fixture::WaitForCalls(1));

  // Returns at once instead of waiting for a monitor that only a release ends.
  EXPECT_EQ(device->StartMonitor(), S_OK);
  const auto events = emu::trace::Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, TRACE_LEVEL_WARNING);

  EXPECT_EQ(device->StopMonitor(), S_OK);
  auto calls = background_fixture::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, "");
  EXPECT_TRUE(calls[0].returned);
  EXPECT_EQ(calls[1].command, "Stop");

  // After the release, a preparation starts a monitor again.
  EXPECT_EQ(device->StartMonitor(), S_OK);
  ASSERT_TRUE(background_fixture::WaitForCalls(3));
  EXPECT_EQ(device->StopMonitor(), S_OK);
  calls = background_fixture::Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].command, "");
  EXPECT_TRUE(calls[2].returned);
  device->Release();
  DriverTraceCleanup();
}

TEST(DeviceCallback, ReleaseWithoutPrepareCallsNothing) {
  background_fixture::Install();
  const LONG locks = g_DriverModule.GetLockCount();
  auto* device = new CDeviceCallback;
  device->AddRef();
  EXPECT_EQ(g_DriverModule.GetLockCount(), locks + 1);
  EXPECT_EQ(device->StopMonitor(), S_OK);
  EXPECT_TRUE(background_fixture::Calls().empty());
  device->Release();
  EXPECT_EQ(g_DriverModule.GetLockCount(), locks);
}

}  // namespace
