/*
 * Checks COM initialization per thread, task memory and the reference counting of ComObject. The
 * Apartment helper reads back a thread's state after each step, and Probe reports its destruction
 * through an outside counter. Each successful initialization is undone within its test, because
 * the thread's state would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// APTTYPE_CURRENT stands for a thread without COM here, since every result other than S_OK is
// turned into it.
APTTYPE Apartment() {
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  return CoGetApartmentType(&type, &qualifier) == S_OK ? type : APTTYPE_CURRENT;
}

TEST(CoInitializeEx, CountsPerThreadAndRefusesTheOtherModel) {
  EXPECT_EQ(Apartment(), APTTYPE_CURRENT);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  // S_FALSE is a success and is counted, so it needs its own CoUninitialize.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
  EXPECT_EQ(Apartment(), APTTYPE_MTA);

  // Another thread has its own state.
  HRESULT other = E_FAIL;
  // Both results start with values the test does not expect, so they only pass if the thread
  // really set them.
  APTTYPE otherBefore = APTTYPE_MTA;
  std::thread([&] {
    otherBefore = Apartment();
    other = CoInitialize(nullptr);
    CoUninitialize();
  }).join();
  EXPECT_EQ(otherBefore, APTTYPE_CURRENT);
  EXPECT_EQ(other, S_OK);

  // The refused call was not counted: two uninitializations undo the two successes.
  CoUninitialize();
  EXPECT_EQ(Apartment(), APTTYPE_MTA);
  CoUninitialize();
  EXPECT_EQ(Apartment(), APTTYPE_CURRENT);
  CoUninitialize();  // one too many does nothing
  // S_OK shows that the extra call did not push the count below zero, and a thread back at zero
  // may choose the other model.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(Apartment(), APTTYPE_STA);
  CoUninitialize();
}

TEST(CoInitializeEx, RejectsReservedPointerAndUnknownFlags) {
  int reserved = 0;
  EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
  EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
  // Refused calls leave the thread uninitialized, so they need no CoUninitialize.
  EXPECT_EQ(Apartment(), APTTYPE_CURRENT);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
  CoUninitialize();
}

TEST(CoTaskMem, AllocatesWritableMemory) {
  auto* p = static_cast<BYTE*>(CoTaskMemAlloc(64));
  ASSERT_NE(p, nullptr);
  p[63] = 1;
  CoTaskMemFree(p);
  CoTaskMemFree(nullptr);
}

struct IProbe : IUnknown {
  virtual int STDMETHODCALLTYPE Value() = 0;
};
constexpr IID IID_IProbe{0x1BEC7499, 0x8881, 0x4F2B, {0xB0, 0x1C, 0xA1, 0xA9, 0x07, 0x30, 0x4A, 0xFC}};

class Probe : public ComObject<IProbe> {
 public:
  // The counter is kept by reference and must outlive the probe, whose destructor writes to it.
  explicit Probe(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IProbe)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *ppv = static_cast<IProbe*>(this);
    return S_OK;
  }
  int STDMETHODCALLTYPE Value() override { return 7; }

 private:
  // Being private, the destructor keeps code outside the class from deleting a Probe directly; it
  // goes away through Release.
  ~Probe() override { ++m_destroyed; }
  std::atomic<int>& m_destroyed;
};

TEST(ComObject, ReleaseDeletesAtZeroAlsoWhenThreadsRace) {
  std::atomic<int> destroyed{0};
  IProbe* probe = new Probe(destroyed);
  void* asUnknown = nullptr;
  ASSERT_EQ(probe->QueryInterface(IID_IUnknown, &asUnknown), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(asUnknown)->Release(), 1u);
  void* none = &destroyed;
  EXPECT_EQ(probe->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  constexpr int kThreads = 4, kRounds = 2000;
  // Adds 4 * 2000 = 8000 references to the first one. The threads give back exactly 8000, so one
  // is left. A lost decrement would make the last Release return more than 0, and one too many
  // would destroy the probe early.
  for (int i = 0; i < kThreads * kRounds; ++i) probe->AddRef();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) probe->Release();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(destroyed.load(), 0);
  EXPECT_EQ(probe->Value(), 7);
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
