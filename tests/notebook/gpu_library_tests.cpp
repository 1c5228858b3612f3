/*
 * Loads a simulated graphics library and drives it as a client would: one named export, the query
 * function, hands out the other entry points by numeric id. Load has to come first in each fixture
 * test, as Entry calls through the query pointer it stores. The airplane and hybrid entry points
 * also need the library's initialize call before they answer. Results are checked against the
 * returned statuses and the simulated GPU state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "emu/files.h"
#include "notebook/gpu_library.h"
#include "notebook/profile.h"
#include "windows.h"

namespace {

using QueryFn = void* (*)(DWORD);
using StatusFn = int (*)();
using RecordFn = int (*)(BYTE*);

class GpuLibrary : public testing::Test {
 protected:
  void Load(const notebook::GpuLibraryConfig& config = {}) {
    notebook::InstallGpuLibrary(config, notebook::Files::Put);
    // The flag limits the search to the system directory, which is where InstallGpuLibrary puts
    // the file.
    module_ = LoadLibraryExW(notebook::kGpuLibraryFile, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(module_, nullptr);
    query_ = ProcAs<QueryFn>(GetProcAddress(module_, notebook::kGpuQueryExport));
    ASSERT_NE(query_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // The cast is unchecked: the caller must name the function type that belongs to the id. An id
  // the library does not offer gives a null pointer.
  template <class Fn>
  Fn Entry(DWORD id) const {
    return reinterpret_cast<Fn>(query_(id));
  }
  // Builds the eight-byte record, with the version in bytes 0 to 3 and the switch in bytes 4 to 7.
  static int Airplane(RecordFn fn, DWORD version, DWORD on) {
    BYTE record[8];
    std::memcpy(record, &version, 4);
    std::memcpy(record + 4, &on, 4);
    return fn(record);
  }
  HMODULE module_ = nullptr;
  QueryFn query_ = nullptr;
};

TEST_F(GpuLibrary, SessionsCountInitializationsUntilUnloaded) {
  Load();
  const auto initialize = Entry<StatusFn>(notebook::kGpuInitializeId);
  const auto unload = Entry<StatusFn>(notebook::kGpuUnloadId);
  EXPECT_EQ(unload(), notebook::kGpuNotInitialized);
  EXPECT_EQ(initialize(), 0);
  EXPECT_EQ(initialize(), 0);
  EXPECT_EQ(notebook::GetGpuState().sessions, 2u);
  EXPECT_EQ(unload(), 0);
  EXPECT_EQ(notebook::GetGpuState().sessions, 1u);
  // Two initializations less one unload leave one session open, and freeing the library must bring
  // that to 0.
  FreeLibrary(module_);
  module_ = nullptr;
  EXPECT_EQ(notebook::GetGpuState().sessions, 0u);
}

TEST_F(GpuLibrary, AirplaneModeNeedsAnInitializationAndItsRecordVersion) {
  Load();
  const auto airplane = Entry<RecordFn>(notebook::kGpuAirplaneModeId);
  EXPECT_EQ(Airplane(airplane, notebook::kGpuAirplaneRecordVersion, 1), notebook::kGpuNotInitialized);
  ASSERT_EQ(Entry<StatusFn>(notebook::kGpuInitializeId)(), 0);
  // Sent after the initialization, as before it the answer would be kGpuNotInitialized whatever
  // the version.
  EXPECT_EQ(Airplane(airplane, 0x10010, 1), notebook::kGpuBadRecord);
  EXPECT_FALSE(notebook::GetGpuState().airplaneMode);
  EXPECT_EQ(Airplane(airplane, notebook::kGpuAirplaneRecordVersion, 1), 0);
  EXPECT_TRUE(notebook::GetGpuState().airplaneMode);
  EXPECT_EQ(Airplane(airplane, notebook::kGpuAirplaneRecordVersion, 0), 0);
  EXPECT_FALSE(notebook::GetGpuState().airplaneMode);
}

TEST_F(GpuLibrary, UnknownAndMissingEntryPointsAreNull) {
  notebook::GpuLibraryConfig config;
  config.missingEntryPoints = {notebook::kGpuUnloadId};
  Load(config);
  // A known id listed as missing looks just like an unknown one to the caller.
  EXPECT_EQ(query_(notebook::kGpuUnloadId), nullptr);
  EXPECT_EQ(query_(0xCAFEF00D), nullptr);
  EXPECT_NE(query_(notebook::kGpuInitializeId), nullptr);
}

TEST(GpuLibraryInstall, LivesInTheSystemDirectory) {
  notebook::InstallGpuLibrary({}, notebook::Files::Put);
  EXPECT_EQ(notebook::GpuLibraryPath(), u"C:\\Windows\\System32\\nvapi64.dll");
  EXPECT_TRUE(emu::files::Exists(notebook::GpuLibraryPath()));
}

TEST_F(GpuLibrary, TheHybridStateTellsWhichGpuIsActiveOnceInitialized) {
  using StateFn = int (*)(DWORD*);
  // The last row sets the discrete GPU in use but no switchable graphics, and absence wins over
  // the active GPU.
  struct Case {
    const char* name;
    bool switchable;
    bool discrete;
    DWORD state;
  } cases[] = {
      {"integrated active", true, false, notebook::kGpuHybridIntegratedActive},
      {"discrete active", true, true, notebook::kGpuHybridDiscreteActive},
      {"no switchable graphics", false, true, notebook::kGpuHybridAbsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the library of the row before, since Load overwrites the handle. On the first pass
    // module_ is still null and nothing happens.
    TearDown();
    Load({.discreteGpuInUse = c.discrete, .switchableGraphics = c.switchable});
    const auto readState = Entry<StateFn>(notebook::kGpuHybridStateId);
    ASSERT_NE(readState, nullptr);
    DWORD state = 0;
    // The pointer is valid here, so the refusal comes from the missing initialization alone.
    EXPECT_EQ(readState(&state), notebook::kGpuNotInitialized);
    ASSERT_EQ(Entry<StatusFn>(notebook::kGpuInitializeId)(), 0);
    ASSERT_EQ(readState(&state), 0);
    EXPECT_EQ(state, c.state);
  }
}

}  // namespace
