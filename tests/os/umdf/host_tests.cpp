/*
 * Runs the UMDF host against the fake driver and checks what a client sees, what the driver was
 * told and which faults the host noted. Most tests set a handler in Options, call Start to install
 * the driver, start the host and open a client, then Send a request that the handler answers on a
 * framework thread. The start-up tests call Install and Host::Start themselves, because they
 * expect refusals or need their own host. Lifecycle tests compare the driver's whole event list,
 * so the order of teardown is part of what they fix.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <thread>

#include "emu/clock.h"
#include "emu/loader.h"
#include "emu/umdf_host.h"
#include "fake_driver.h"
#include "windows.h"

namespace {

using emu::umdf::Host;
using emu::umdf::IoResult;
using testing::ElementsAre;
using testing::HasSubstr;

class HostTest : public testing::Test {
 protected:
  // Install comes first because it registers the module that the host then loads, and Open needs a
  // running host that has published the interface.
  void Start(fake_driver::Options options = {}) {
    fake_driver::Install(std::move(options));
    ASSERT_EQ(host_.Start(fake_driver::kModulePath, fake_driver::kDriverClass), S_OK);
    client_ = host_.Open(fake_driver::kInterfaceClass);
    ASSERT_NE(client_, nullptr);
  }
  IoResult Send(ULONG code, std::vector<BYTE> input, size_t outputSize) {
    return client_->DeviceIoControl(code, input, outputSize);
  }

  // Members are destroyed in reverse order, so the client goes before its host. Locals of a test
  // body go earlier still, so a handler that captures them by reference must be done with them
  // when the body ends.
  Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

// Six bytes go in and at most four may come back. The handler overwrites all six and reports six,
// yet the client gets four bytes, while the status S_FALSE and the count 6 reach it unchanged.
TEST_F(HostTest, BufferedRequestSharesOneSystemBufferAndCopiesBackAtMostTheOutputSize) {
  struct Seen {
    void* input = nullptr;
    SIZE_T inputSize = 0;
    void* output = nullptr;
    SIZE_T outputSize = 0;
    std::vector<BYTE> inputBytes;
  } seen;
  fake_driver::Options options;
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    IWDFIoRequest2* r2 = nullptr;
    ASSERT_EQ(request->QueryInterface(IID_IWDFIoRequest2, reinterpret_cast<void**>(&r2)), S_OK);
    EXPECT_EQ(r2->RetrieveInputBuffer(6, &seen.input, &seen.inputSize), S_OK);
    EXPECT_EQ(r2->RetrieveOutputBuffer(4, &seen.output, &seen.outputSize), S_OK);
    auto* bytes = static_cast<BYTE*>(seen.input);
    // The input is copied out before the memset below, which overwrites it because both pointers
    // lead to the same buffer.
    seen.inputBytes.assign(bytes, bytes + seen.inputSize);
    // The system buffer is max(6, 4) bytes long: write all of it, and claim more.
    std::memset(seen.output, 0xAB, 6);
    r2->Release();
    request->CompleteWithInformation(S_FALSE, 6);
  };
  Start(std::move(options));

  const IoResult result = Send(0x1234, {1, 2, 3, 4, 5, 6}, 4);

  EXPECT_EQ(result.status, S_FALSE);
  EXPECT_EQ(result.information, 6u);
  EXPECT_EQ(seen.input, seen.output);
  EXPECT_EQ(seen.inputSize, 6u);
  EXPECT_EQ(seen.outputSize, 4u);
  EXPECT_THAT(seen.inputBytes, ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_THAT(result.output, ElementsAre(0xAB, 0xAB, 0xAB, 0xAB));
  EXPECT_TRUE(host_.Faults().empty());
}

// The handler fills all eight bytes but completes with a count of 2, so only two are copied back
// and the other six stay zero.
TEST_F(HostTest, CopyBackStopsAtTheCompletedByteCount) {
  fake_driver::Options options;
  options.onIoControl = [](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    IWDFIoRequest2* r2 = nullptr;
    request->QueryInterface(IID_IWDFIoRequest2, reinterpret_cast<void**>(&r2));
    void* out = nullptr;
    r2->RetrieveOutputBuffer(8, &out, nullptr);
    std::memset(out, 0x5A, 8);
    r2->Release();
    request->CompleteWithInformation(S_OK, 2);
  };
  Start(std::move(options));

  EXPECT_THAT(Send(1, {}, 8).output, ElementsAre(0x5A, 0x5A, 0, 0, 0, 0, 0, 0));
}

TEST_F(HostTest, RetrievalFailsForAMissingOrShortBuffer) {
  struct Case {
    size_t inputSize;
    size_t outputSize;
    bool output;  // which buffer is retrieved
    SIZE_T minimum;
    bool succeeds;
  };
  // A buffer of size zero cannot be retrieved even with a minimum of 0, as the third and sixth
  // cases show. In {8, 2, true, 4, false} the eight input bytes do not help: the output counts as
  // two bytes long, so a minimum of 4 fails.
  const Case cases[] = {
      {4, 0, false, 4, true},  {3, 0, false, 4, false}, {0, 4, false, 0, false}, {0, 4, true, 4, true},
      {8, 2, true, 4, false},  {0, 0, true, 0, false},  {4, 4, true, 0, true},
  };
  // Written by the test thread and read on a framework thread. It stays put while a request is
  // handled, because Send returns only after the completion.
  std::atomic<size_t> current{0};
  std::vector<HRESULT> results(std::size(cases));
  fake_driver::Options options;
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    const Case& c = cases[current];
    IWDFIoRequest2* r2 = nullptr;
    request->QueryInterface(IID_IWDFIoRequest2, reinterpret_cast<void**>(&r2));
    // Both outputs start with junk values, so the checks below prove that a failed retrieval
    // resets them to null and 0.
    void* buffer = reinterpret_cast<void*>(1);
    SIZE_T size = 99;
    results[current] = c.output ? r2->RetrieveOutputBuffer(c.minimum, &buffer, &size)
                                : r2->RetrieveInputBuffer(c.minimum, &buffer, &size);
    if (FAILED(results[current])) {
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(size, 0u);
    }
    r2->Release();
    request->Complete(S_OK);
  };
  Start(std::move(options));

  for (size_t i = 0; i < std::size(cases); ++i) {
    current = i;
    Send(1, std::vector<BYTE>(cases[i].inputSize, 7), cases[i].outputSize);
    EXPECT_EQ(SUCCEEDED(results[i]), cases[i].succeeds) << "case " << i;
  }
}

TEST_F(HostTest, RequestsRunInParallelOnFrameworkThreads) {
  constexpr int kParallel = 4;
  std::mutex lock;
  std::condition_variable changed;
  int inside = 0;
  fake_driver::Options options;
  // Each handler waits until four are inside at once. The last to arrive makes the condition true
  // and its notify_all wakes the others; if the wait runs out instead, the request completes with
  // E_FAIL and the test fails.
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    std::unique_lock<std::mutex> guard(lock);
    ++inside;
    changed.notify_all();
    // Serialized dispatch would never get all of them in here at once; the
    // limit only keeps a broken host from hanging the test.
    const bool together = changed.wait_for(guard, std::chrono::seconds(60), [&] { return inside >= kParallel; });
    guard.unlock();
    request->Complete(together ? S_OK : E_FAIL);
  };
  Start(std::move(options));

  // Each thread writes its own element, so no lock is needed, and E_UNEXPECTED marks an element
  // that was never written.
  std::vector<HRESULT> statuses(kParallel, E_UNEXPECTED);
  std::vector<std::thread> clients;
  for (int i = 0; i < kParallel; ++i) {
    clients.emplace_back([&, i] { statuses[i] = Send(1, {}, 0).status; });
  }
  for (auto& t : clients) t.join();

  EXPECT_THAT(statuses, testing::Each(S_OK));
}

TEST_F(HostTest, RequestsRunInCOMsMultithreadedApartment) {
  // Starts as a value other than APTTYPE_MTA, so the final check passes only if the handler really
  // filled it in. The request's status carries the result of the query itself.
  APTTYPE seen = APTTYPE_CURRENT;
  fake_driver::Options options;
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    APTTYPEQUALIFIER qualifier;
    request->Complete(CoGetApartmentType(&seen, &qualifier));
  };
  Start(std::move(options));

  EXPECT_EQ(Send(1, {}, 0).status, S_OK);
  EXPECT_EQ(seen, APTTYPE_MTA);
}

TEST_F(HostTest, ASecondCompletionIsIgnoredAndRecordedAsAFault) {
  std::promise<void> secondDone;
  fake_driver::Options options;
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    request->CompleteWithInformation(S_OK, 1);
    request->CompleteWithInformation(E_FAIL, 0);
    secondDone.set_value();
  };
  Start(std::move(options));

  const IoResult result = Send(0x6010, {}, 4);
  // The first completion already lets Send return, so the second may still be under way. Waiting
  // here makes sure its fault is noted before Faults is read and that the handler no longer needs
  // the captured request.
  secondDone.get_future().wait();

  EXPECT_EQ(result.status, S_OK);
  EXPECT_EQ(result.information, 1u);
  ASSERT_EQ(host_.Faults().size(), 1u);
  EXPECT_THAT(host_.Faults()[0], HasSubstr("0x6010 completed twice"));
}

TEST_F(HostTest, ARequestNeverCompletedTimesOutAsAFault) {
  // SYSTEMTIME lists the day of the week before the day of the month, so 4 is the weekday, 1 the
  // day and 12 the hour.
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 1, 4, 1, 12, 0, 0, 0});
  IWDFIoRequest* kept = nullptr;
  fake_driver::Options options;
  options.onIoControl = [&](IWDFIoQueue*, IWDFIoRequest* request, ULONG, SIZE_T, SIZE_T) {
    // This reference keeps the request alive after the handler returns, so that it can be
    // completed late. The Release at the end of the test matches it.
    request->AddRef();
    kept = request;
  };
  Start(std::move(options));

  const IoResult result = Send(0x6044, {}, 4);

  EXPECT_EQ(result.status, HRESULT_FROM_WIN32(ERROR_TIMEOUT));
  // The output keeps its requested size of four bytes and is all zeros, since nothing was copied
  // back.
  EXPECT_THAT(result.output, ElementsAre(0, 0, 0, 0));
  ASSERT_EQ(host_.Faults().size(), 1u);
  EXPECT_THAT(host_.Faults()[0], HasSubstr("0x6044 not completed"));

  // A completion that comes after the client gave up is a fault of its own.
  ASSERT_NE(kept, nullptr);
  kept->Complete(S_OK);
  kept->Release();
  EXPECT_EQ(host_.Faults().size(), 2u);
}

TEST_F(HostTest, StartRefusesModulesTheHostCannotRun) {
  struct Case {
    const char* what;
    UMDF_VERSION_DATA version;
    bool versionExport;
    CLSID driverClass;
    HRESULT expected;
  };
  const CLSID other{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  // Only major version 1 is accepted, with minor 11 and 9 running and 12 refused. A missing
  // version export and an unknown class each give their own error, so a caller can tell these
  // refusals apart.
  const Case cases[] = {
      {"major 2", {2, 0}, true, fake_driver::kDriverClass, HRESULT_FROM_WIN32(ERROR_REVISION_MISMATCH)},
      {"major 0", {0, 11}, true, fake_driver::kDriverClass, HRESULT_FROM_WIN32(ERROR_REVISION_MISMATCH)},
      {"minor 12", {1, 12}, true, fake_driver::kDriverClass, HRESULT_FROM_WIN32(ERROR_REVISION_MISMATCH)},
      {"no version", {1, 11}, false, fake_driver::kDriverClass, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)},
      {"other class", {1, 11}, true, other, CLASS_E_CLASSNOTAVAILABLE},
      {"minor 9", {1, 9}, true, fake_driver::kDriverClass, S_OK},
  };
  for (const Case& c : cases) {
    fake_driver::Options options;
    options.version = c.version;
    options.versionExport = c.versionExport;
    fake_driver::Install(options);
    // A new host per case keeps one refusal from affecting the next.
    Host host;
    EXPECT_EQ(host.Start(fake_driver::kModulePath, c.driverClass), c.expected) << c.what;
    EXPECT_EQ(host.IsRunning(), c.expected == S_OK) << c.what;
    // Stop is called after refused starts too, so it must accept a host that never ran. Either way
    // the module has to be unloaded afterwards.
    host.Stop();
    EXPECT_FALSE(emu::loader::IsLoaded(fake_driver::kModulePath)) << c.what;
  }
}

// Nothing is installed for this path, so the loader's own error must come back from Start.
TEST_F(HostTest, StartFailsWhenTheModuleIsMissing) {
  EXPECT_EQ(host_.Start(u"C:\\nowhere\\NODRV.dll", fake_driver::kDriverClass),
            HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(host_.IsRunning());
}

TEST_F(HostTest, AFailedDeviceAddIsAnsweredUnchangedAndUndoesTheStart) {
  fake_driver::Options options;
  options.deviceAddResult = HRESULT_FROM_WIN32(ERROR_BAD_DEVICE);
  fake_driver::Install(options);

  EXPECT_EQ(host_.Start(fake_driver::kModulePath, fake_driver::kDriverClass), HRESULT_FROM_WIN32(ERROR_BAD_DEVICE));
  EXPECT_FALSE(host_.IsRunning());
  // OnPrepareHardware and OnReleaseHardware are both absent because the failure came before the
  // hardware stage. OnDeinitialize still runs, since OnInitialize had succeeded, and all objects
  // are gone before the module detaches.
  EXPECT_THAT(fake_driver::Events(),
              ElementsAre("attach", "OnInitialize", "OnDeviceAdd", "OnDeinitialize", "queue callback destroyed",
                          "device callback destroyed", "driver entry destroyed", "factory destroyed", "detach"));
}

TEST_F(HostTest, StopReleasesHardwareDriverAndReferencesBeforeUnloading) {
  Start();
  Send(1, {}, 0);

  host_.Stop();
  // The second Stop must do nothing: the list below holds every teardown event just once.
  host_.Stop();

  // The driver's objects must be destroyed before "detach", because their destructors are code
  // that belongs to the module being unloaded.
  EXPECT_THAT(fake_driver::Events(),
              ElementsAre("attach", "OnInitialize", "OnDeviceAdd", "OnPrepareHardware", "OnReleaseHardware",
                          "OnDeinitialize", "queue callback destroyed", "device callback destroyed",
                          "driver entry destroyed", "factory destroyed", "detach"));
  EXPECT_FALSE(emu::loader::IsLoaded(fake_driver::kModulePath));
  // A client may outlive the running host; its requests are then answered with an error and do not
  // reach the driver.
  EXPECT_EQ(client_->DeviceIoControl(1, {}, 0).status, HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
}

TEST_F(HostTest, TheDestructorStops) {
  fake_driver::Install({});
  {
    // The inner scope ends the host's life without a call to Stop, so "detach" as the last event
    // can only come from the destructor.
    Host host;
    ASSERT_EQ(host.Start(fake_driver::kModulePath, fake_driver::kDriverClass), S_OK);
  }
  EXPECT_EQ(fake_driver::Events().back(), "detach");
}

TEST_F(HostTest, ClientsOpenOnlyPublishedInterfaces) {
  Start();
  const GUID unpublished{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  EXPECT_THAT(host_.DeviceInterfaces(), ElementsAre(fake_driver::kInterfaceClass));
  EXPECT_EQ(host_.Open(unpublished), nullptr);
}

// The positions of these methods in their tables are fixed: drivers call
// them by place.
template <class F>
size_t TableSlot(F method) {
  // Mirrors how the Itanium C++ ABI lays out a pointer to a member function: one word for the
  // function, one for the adjustment of this. The bytes are copied with memcpy because the
  // language has no cast from such a pointer to an integer.
  struct {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } representation;
  // Stops the build on a platform whose member pointers have another size, where the decoding
  // below would be meaningless.
  static_assert(sizeof(method) == sizeof(representation));
  // With 8-byte pointers, the fifth method sits at byte offset 32 and is held as 33; (33 - 1) / 8
  // gives slot 4, and the callers add 1 to get place 5.
  std::memcpy(&representation, &method, sizeof(representation));
  // A virtual member's pointer holds one plus its byte offset in the table.
  return (representation.pointer - 1) / sizeof(void*);
}

// Adding, removing or moving a virtual method ahead of one of these shifts its slot and fails the
// test, even though everything would still compile.
TEST(FrameworkInterfaces, MethodsCalledByPlaceSitWhereDriversExpectThem) {
  // Places counted from 1, IUnknown's three included.
  EXPECT_EQ(TableSlot(&IWDFDeviceInitialize::SetSynchronizationScope) + 1, 5u);
  EXPECT_EQ(TableSlot(&IWDFDeviceInitialize::SetPowerPolicyOwnership) + 1, 7u);
  EXPECT_EQ(TableSlot(&IWDFDevice::CommitPnpState) + 1, 23u);
}

}  // namespace
