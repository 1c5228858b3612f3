// The driver module as the framework's host runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "background_fixture.h"
#include "driver/DriverGuids.h"
#include "driver/IoControlCodes.h"
#include "platform/Trace.h"
#include "emu/loader.h"
#include "emu/registry.h"
#include "emu/trace.h"
#include "emu/umdf_host.h"
#include "support/child_process.h"
#include "windows.h"
#include "wudf.h"

namespace {

using emu::umdf::IoResult;
using testing::Each;
using testing::ElementsAre;

std::vector<BYTE> Word(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    ASSERT_TRUE(emu::registry::SetString(background_fixture::kInstallPathKey, u"", background_fixture::kInstallDir));
  }
  void StartHost() {
    ASSERT_EQ(host_.Start(emu::umdf::kDefaultDriverPath, CLSID_ZoltDriver), S_OK);
    client_ = host_.Open(GUID_DEVINTERFACE_ZOLT);
    ASSERT_NE(client_, nullptr);
  }
  IoResult Send(ULONG code, const std::vector<BYTE>& input, size_t outputSize) {
    return client_->DeviceIoControl(code, input, outputSize);
  }
  static size_t BackgroundLoads() {
    const auto log = emu::loader::LoadLog();
    return std::count_if(log.begin(), log.end(), [](const emu::loader::LoadAttempt& a) {
      std::u16string upper = a.requested;
      for (auto& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
      return upper.find(u"ZOXTR") != std::u16string::npos;
    });
  }

  emu::umdf::Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

TEST_F(DriverTest, ACodeOutsideTheTableCompletesWithSuccessAndNoBytes) {
  background_fixture::Install();
  StartHost();
  const IoResult result = Send(0x6000, Word(1), 4);
  EXPECT_EQ(result.status, S_OK);
  EXPECT_EQ(result.information, 0u);
  EXPECT_TRUE(host_.Faults().empty());
}

TEST_F(DriverTest, HandlersRetrieveTheirBuffersByTheTablesMinimumSizes) {
  background_fixture::Install();
  StartHost();
  struct Case {
    ULONG code;
    std::vector<BYTE> input;
    size_t outputSize;
    HRESULT expected;  // E_NOTIMPL: the buffers were good and the handler's unbuilt work was reached
    size_t bytes = 0;
  };
  const std::vector<BYTE> get = Word(1);
  const std::vector<BYTE> set = Word(2 | 0x300);
  const Case cases[] = {
      {IOCTL_ZOLT_DEVICE_SWITCHES, {1, 0, 0}, 4, E_INVALIDARG},
      {IOCTL_ZOLT_ISSC_SWITCH, {1, 0, 0}, 4, E_INVALIDARG},
      {IOCTL_ZOLT_AIRPLANE_MODE, set, 2, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_HEALTH, Word(0), 4, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_HEALTH, Word(3), 4, E_INVALIDARG},
      {IOCTL_ZOLT_DEVICE_SWITCHES, Word(0x100), 4, E_INVALIDARG},
      {IOCTL_ZOLT_ISSC_SWITCH, get, 4, E_NOTIMPL},
      {IOCTL_ZOLT_BATTERY_HEALTH, set, 3, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_STATUS, get, 308, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_STATUS, {0, 0, 0}, 309, E_INVALIDARG},
      // Good buffers: the mode, not available on this machine, answers a zero word.
      {IOCTL_ZOLT_EBL_STATUS, {}, 4, S_OK, 4},
      {IOCTL_ZOLT_EBL_STATUS, {}, 3, E_INVALIDARG},
      {IOCTL_ZOLT_EBL_SWITCH, get, 0, S_OK, 4},
      {IOCTL_ZOLT_EBL_SWITCH, {}, 4, E_INVALIDARG},
      // Good buffers, but no peer objects on this machine: success without bytes.
      {IOCTL_ZOLT_POLL_NOTIFICATION, {}, 4, S_OK},
      {IOCTL_ZOLT_POLL_NOTIFICATION, {}, 3, E_INVALIDARG},
      // The size query needs 4 output bytes; a text request needs room for the text.
      {IOCTL_ZOLT_BATTERY_TEXT, Word(0), 3, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_TEXT, {0, 0, 0}, 4, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_NONREPLACEABLE, {1, 0}, 4, E_INVALIDARG},
      {IOCTL_ZOLT_BATTERY_EXT_FLAG, get, 3, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    const IoResult result = Send(c.code, c.input, c.outputSize);
    EXPECT_EQ(result.status, c.expected) << std::hex << c.code << " in " << c.input.size() << " out " << c.outputSize;
    EXPECT_EQ(result.information, c.bytes) << std::hex << c.code;
    EXPECT_THAT(result.output, Each(0)) << std::hex << c.code;
  }
  EXPECT_TRUE(host_.Faults().empty());
}

TEST_F(DriverTest, TheMonitorRunsOnItsThreadAndStopsThroughASecondCallOnTheFrameworkThread) {
  background_fixture::Install();
  StartHost();
  ASSERT_TRUE(background_fixture::WaitForCalls(1));

  host_.Stop();

  const auto calls = background_fixture::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, "");
  EXPECT_NE(calls[0].threadId, GetCurrentThreadId());
  EXPECT_EQ(calls[1].command, "Stop");
  EXPECT_EQ(calls[1].threadId, GetCurrentThreadId());
  // The release waited for the monitor's own call to end.
  EXPECT_TRUE(calls[0].returned);
  EXPECT_FALSE(emu::loader::IsLoaded(std::u16string(background_fixture::kInstallDir) + u"\\ZOXTR64V.DLL"));
  EXPECT_FALSE(emu::loader::IsLoaded(std::u16string(background_fixture::kInstallDir) + u"\\ZOXTR32V.DLL"));
}

TEST_F(DriverTest, ALibraryWithoutTheExportIsLoadedAndUnloadedOncePerCall) {
  background_fixture::Install(false);
  StartHost();
  host_.Stop();

  EXPECT_EQ(BackgroundLoads(), 2u);
  EXPECT_FALSE(emu::loader::IsLoaded(std::u16string(background_fixture::kInstallDir) + u"\\ZOXTR64V.DLL"));
  EXPECT_FALSE(emu::loader::IsLoaded(std::u16string(background_fixture::kInstallDir) + u"\\ZOXTR32V.DLL"));
}

TEST_F(DriverTest, WithoutAnInstallPathNoBackgroundLibraryIsLoaded) {
  ASSERT_TRUE(emu::registry::SetString(background_fixture::kInstallPathKey, u"", u""));
  // A library at the drive's root would be found by "\ZOXTR64V.DLL".
  for (const char16_t* path : {u"C:\\ZOXTR64V.DLL", u"C:\\ZOXTR32V.DLL"}) {
    emu::loader::Component component;
    component.match = path;
    background_fixture::PutFile(path);
    emu::loader::RegisterComponent(std::move(component));
  }
  StartHost();
  host_.Stop();

  EXPECT_EQ(BackgroundLoads(), 0u);
  const auto events = emu::trace::Events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const emu::trace::Event& e) {
    return e.provider == u"Microsoft\\UMDF\\ZTVUDDRV V1.0" && e.level == TRACE_LEVEL_ERROR;
  }));
}

TEST_F(DriverTest, TheModuleRegistersItsTraceProviderWhileLoaded) {
  background_fixture::Install();
  StartHost();
  const auto providers = emu::trace::Providers();
  ASSERT_EQ(providers.size(), 1u);
  EXPECT_EQ(providers[0].controlGuid, GUID_ZOLT_TRACE_CONTROL);
  EXPECT_EQ(providers[0].name, u"Microsoft\\UMDF\\ZTVUDDRV V1.0");
  host_.Stop();
  EXPECT_TRUE(emu::trace::Providers().empty());
}

// The language library's attach throws (no memory) inside the driver's
// attach: the load fails and nothing of the module stays behind that a later
// trace session could call into.
TEST_F(DriverTest, AFailedAttachLeavesNoTraceProviderBehind) {
  emu::loader::Component language;
  language.match = u"ZOXRT64V.dll";
  language.dllMain = [](HMODULE, DWORD reason) -> BOOL {
    if (reason == DLL_PROCESS_ATTACH) throw std::bad_alloc();
    return TRUE;
  };
  for (const char16_t* folder : {u"\\US\\", u"\\GR\\"}) {
    background_fixture::PutFile(std::u16string(background_fixture::kInstallDir) + folder + u"ZOXRT64V.dll");
  }
  emu::loader::RegisterComponent(std::move(language));
  emu::trace::ClearEvents();

  EXPECT_EQ(LoadLibraryW(emu::umdf::kDefaultDriverPath), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));

  EXPECT_FALSE(emu::loader::IsLoaded(emu::umdf::kDefaultDriverPath));
  EXPECT_TRUE(emu::trace::Providers().empty());
  // With the module gone, a session that enables its provider finds nothing to call.
  emu::trace::EnableProvider(GUID_ZOLT_TRACE_CONTROL, TRACE_LEVEL_VERBOSE);
  emu::trace::DisableProvider(GUID_ZOLT_TRACE_CONTROL);
  // The failure was traced while the provider was still there.
  const auto events = emu::trace::Events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const emu::trace::Event& e) {
    return e.level == TRACE_LEVEL_ERROR && e.text.find(u"DllMain") != std::u16string::npos;
  }));
}

// A host that ends without unloading the driver: the controller, destroyed
// with the module's static objects at exit, unmaps its view of the shared
// mapping from tables that must still be there.
TEST_F(DriverTest, AProcessMayExitWithTheModuleStillLoaded) {
  const child_process::Outcome outcome = child_process::Run(MODULE_AT_EXIT, ZOLT_DRIVER_MODULE_PATH);
  EXPECT_TRUE(outcome.exited) << outcome.output;
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_EQ(outcome.output, "loaded\n");
}

TEST_F(DriverTest, TheModuleHandsOutOneCachedClassFactory) {
  HMODULE module = LoadLibraryW(emu::umdf::kDefaultDriverPath);
  ASSERT_NE(module, nullptr);
  auto getClassObject = ProcAs<PFN_DLL_GET_CLASS_OBJECT>(GetProcAddress(module, "DllGetClassObject"));
  ASSERT_NE(getClassObject, nullptr);

  IClassFactory* first = nullptr;
  IClassFactory* second = nullptr;
  EXPECT_EQ(getClassObject(CLSID_ZoltDriver, IID_IClassFactory, reinterpret_cast<void**>(&first)), S_OK);
  EXPECT_EQ(getClassObject(CLSID_ZoltDriver, IID_IClassFactory, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_EQ(first, second);

  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(GUID_DEVINTERFACE_ZOLT, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_ZoltDriver, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(first->CreateInstance(first, IID_IDriverEntry, &object), CLASS_E_NOAGGREGATION);
  IUnknown* entryA = nullptr;
  IUnknown* entryB = nullptr;
  EXPECT_EQ(first->CreateInstance(nullptr, IID_IDriverEntry, reinterpret_cast<void**>(&entryA)), S_OK);
  EXPECT_EQ(first->CreateInstance(nullptr, IID_IDriverEntry, reinterpret_cast<void**>(&entryB)), S_OK);
  EXPECT_NE(entryA, entryB);
  entryA->Release();
  entryB->Release();
  first->Release();
  second->Release();

  FARPROC version = GetProcAddress(module, kUmdfVersionExport);
  ASSERT_NE(version, nullptr);
  UMDF_VERSION_DATA data{};
  std::memcpy(&data, reinterpret_cast<const void*>(version), sizeof(data));
  EXPECT_EQ(data.MajorNumber, 1u);
  EXPECT_EQ(data.MinorNumber, 11u);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
