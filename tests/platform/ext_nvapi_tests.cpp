/*
 * Checks that CZoltExtDllNvapi pairs a successful initialization with an unload and hands out
 * entry points by number. The wrapper is already initialized, or has given up, once it is
 * constructed, so the simulated library is installed beforehand. The unload comes with
 * destruction, so the lifetime tests keep the wrapper in an inner scope and read the simulated
 * library's call log and session count after it closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "emu/loader.h"
#include "ext_planted_copies.h"
#include "notebook/gpu_library.h"
#include "notebook/profile.h"
#include "platform/CZoltExtDllNvapi.h"
#include "windows.h"

namespace {

using notebook::kGpuInitializeId;
using notebook::kGpuUnloadId;
using Calls = std::vector<DWORD>;

notebook::GpuLibraryConfig Gpu(bool installed = true) {
  notebook::GpuLibraryConfig config;
  config.installed = installed;
  return config;
}

struct LifeCase {
  const char* name;
  notebook::GpuLibraryConfig config;
  BOOL initialized;
  // Compared as a whole vector, so the order and number of calls count, not just their presence.
  Calls callsAfterDestruction;
};

class NvapiLifetime : public testing::TestWithParam<LifeCase> {};

TEST_P(NvapiLifetime, UnloadsOnlyWhatItInitialized) {
  const LifeCase& c = GetParam();
  notebook::InstallGpuLibrary(c.config, notebook::Files::Put);
  {
    CZoltExtDllNvapi nvapi;
    EXPECT_EQ(nvapi.IsInitialized(), c.initialized);
    // The wrapper's own module handle stays null whatever the interface loaded.
    EXPECT_FALSE(nvapi.IsLoaded());
    // Also holds when initialization fails: the library must be let go at once, not only on
    // destruction.
    EXPECT_EQ(emu::loader::IsLoaded(notebook::GpuLibraryPath()), c.initialized == TRUE);
    // In the InitializeFails row the library has this entry, yet the wrapper must answer null
    // because it is not initialized.
    EXPECT_EQ(nvapi.QueryInterface(kGpuInitializeId) != nullptr, c.initialized == TRUE);
  }
  EXPECT_EQ(notebook::GpuCalls(), c.callsAfterDestruction);
  // Required of the NoUnloadEntry row too, where no unload call can be logged.
  EXPECT_EQ(notebook::GetGpuState().sessions, 0u);
  EXPECT_FALSE(emu::loader::IsLoaded(notebook::GpuLibraryPath()));
}

// Leaves the library and its query export in place and makes only the listed identifiers
// unanswerable.
notebook::GpuLibraryConfig Without(std::vector<DWORD> entryPoints) {
  auto config = Gpu();
  config.missingEntryPoints = std::move(entryPoints);
  return config;
}
notebook::GpuLibraryConfig NoQueryExport() {
  auto config = Gpu();
  config.queryExport = false;
  return config;
}
notebook::GpuLibraryConfig InitializeAnswers(int result) {
  auto config = Gpu();
  config.initializeResult = result;
  return config;
}

// A failed initialize (-1) is logged but gets no unload. A missing unload entry does not stop
// initialization: the wrapper reports TRUE and the log ends after the initialize call.
INSTANTIATE_TEST_SUITE_P(
    Table, NvapiLifetime,
    testing::Values(LifeCase{"Present", Gpu(), TRUE, {kGpuInitializeId, kGpuUnloadId}},
                    LifeCase{"Absent", Gpu(false), FALSE, {}},
                    LifeCase{"NoQueryExport", NoQueryExport(), FALSE, {}},
                    LifeCase{"NoInitializeEntry", Without({kGpuInitializeId}), FALSE, {}},
                    LifeCase{"InitializeFails", InitializeAnswers(-1), FALSE, {kGpuInitializeId}},
                    LifeCase{"NoUnloadEntry", Without({kGpuUnloadId}), TRUE, {kGpuInitializeId}}),
    [](const testing::TestParamInfo<LifeCase>& p) { return std::string(p.param.name); });

TEST(NvapiEntryPoints, AreAnsweredByIdentifierOnceInitialized) {
  notebook::InstallGpuLibrary(Gpu(), notebook::Files::Put);
  CZoltExtDllNvapi nvapi;
  ASSERT_TRUE(nvapi.IsInitialized());
  using Fn = int (*)(BYTE*);
  // The entry is found by number alone, so Fn has to match its real signature; nothing at run time
  // checks it.
  const Fn airplane = nvapi.QueryInterfaceAs<Fn>(notebook::kGpuAirplaneModeId);
  ASSERT_NE(airplane, nullptr);
  BYTE record[8] = {0x08, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(airplane(record), 0);
  EXPECT_TRUE(notebook::GetGpuState().airplaneMode);
  // An unknown identifier gives null even on an initialized wrapper, so callers must test the
  // pointer before calling through it.
  EXPECT_EQ(nvapi.QueryInterface(0x12345678), nullptr);
}

TEST(NvapiLoad, APlantedCopyOutsideTheSystemDirectoryIsNeverTaken) {
  // A copy that would initialize if it were taken.
  static void* (*const query)(DWORD) = [](DWORD id) -> void* {
    static int (*const ok)() = [] { return 0; };
    return id == kGpuInitializeId || id == kGpuUnloadId ? reinterpret_cast<void*>(ok) : nullptr;
  };
  ext_planted::PlantCopies(notebook::kGpuLibraryFile, {{notebook::kGpuQueryExport, reinterpret_cast<void*>(query)}});
  {
    // No genuine library is installed yet, so only a planted copy could make this wrapper
    // initialize.
    CZoltExtDllNvapi nvapi;
    EXPECT_FALSE(nvapi.IsInitialized());
    EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(notebook::kGpuLibraryFile));
  }
  notebook::InstallGpuLibrary(Gpu(), notebook::Files::Put);
  CZoltExtDllNvapi nvapi;
  EXPECT_TRUE(nvapi.IsInitialized());
  // One entry only: the first wrapper never reached the simulated library, and this one is still
  // alive, so its unload has not happened.
  EXPECT_EQ(notebook::GpuCalls(), Calls{kGpuInitializeId});
  EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(notebook::kGpuLibraryFile));
  // Looks at the flags of the load attempts, which shows that the planted folders were not even
  // searched.
  ext_planted::ExpectSystemDirectoryOnly(notebook::kGpuLibraryFile);
}

// The instance lives as long as the process, so this test leaves the machine
// without the library: whichever test builds it first, no later one finds a
// live initialization it did not make.
TEST(NvapiInstance, IsOneForTheProcessAlsoFromParallelFirstCalls) {
  std::vector<CZoltExtDllNvapi*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // This test installs no library, so the non-null check below also shows that the instance exists
  // without one.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = CZoltExtDllNvapi::GetInstance(); });
  for (auto& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
