/*
 * Drives CZoltExtDllKvr on an emulated machine. Install writes the install path to the registry
 * and puts the simulated firmware and thermal libraries there, and the first IsCapable call then
 * does the real work: it loads, decides, may start the thermal library and stores the outcome.
 * Tests compare what that call returns with the registry value under kDataKey and with the
 * simulated library's call log. A machine is therefore set up before the wrapper is asked
 * anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/registry.h"
#include "notebook/firmware_library.h"
#include "notebook/profile.h"
#include "notebook/thermal_library.h"
#include "platform/CZoltExtDllKvr.h"
#include "windows.h"

namespace {

constexpr char16_t kInstallDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
constexpr char16_t kPathKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";
constexpr char16_t kDataKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr char16_t kCapable[] = u"AdvancedKVRIsCapable";

// Gives nullopt when the value is missing, has another type or is not four bytes long, so that a
// stored 0 can be told from nothing stored.
std::optional<DWORD> StoredCapable() {
  const auto value = emu::registry::GetValue(kDataKey, kCapable);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  // Lowest byte first: 01 00 00 00 gives 1. The top byte is widened before its shift because 0x80
  // or more, moved up by 24 bits, does not fit a signed int.
  return value->data[0] | value->data[1] << 8 | value->data[2] << 16 | static_cast<DWORD>(value->data[3]) << 24;
}

unsigned StartCalls() {
  unsigned n = 0;
  // The comparison adds 1 for a match and 0 otherwise. Attempts are counted, so a start that fails
  // still counts.
  for (const auto& call : notebook::ThermalCalls()) n += call == "KVR_Start";
  return n;
}

// The defaults make a machine on which the first call succeeds, which is why Install({}) is enough
// for the later tests. The table fills the members by position, so their order matters.
struct Machine {
  bool firmware = true;
  bool uefi = false;
  notebook::ThermalLibraryConfig thermal;
};

void Install(const Machine& m) {
  ASSERT_TRUE(emu::registry::SetString(kPathKey, u"", kInstallDir));
  // Without the firmware library the uefi member has no effect.
  if (m.firmware) {
    notebook::FirmwareConfig firmware;
    firmware.uefi = m.uefi;
    notebook::InstallFirmwareLibrary(firmware, kInstallDir, notebook::Files::Put);
  }
  notebook::InstallThermalLibrary(m.thermal, kInstallDir, notebook::Files::Put);
}

notebook::ThermalLibraryConfig Thermal(bool installed, DWORD startResult = 0, std::vector<std::string> missing = {}) {
  notebook::ThermalLibraryConfig config;
  config.installed = installed;
  config.startResult = startResult;
  config.missingExports = std::move(missing);
  return config;
}

struct StartCase {
  const char* name;
  Machine machine;
  BOOL capable;
  unsigned startCalls;
};

class KvrFirstCall : public testing::TestWithParam<StartCase> {};

TEST_P(KvrFirstCall, StartsOnlyWithoutUefiAndStoresTheOutcome) {
  const StartCase& c = GetParam();
  Install(c.machine);
  CZoltExtDllKvr kvr;
  // Checked before IsCapable, because building the wrapper must not load the library yet.
  EXPECT_FALSE(kvr.IsLoaded());
  EXPECT_EQ(kvr.IsCapable(), c.capable);
  EXPECT_EQ(StartCalls(), c.startCalls);
  // A failure is stored too, as 0, so it cannot be mistaken for a machine that was never asked.
  EXPECT_EQ(StoredCapable(), std::optional<DWORD>(c.capable ? 1 : 0));
  EXPECT_EQ(notebook::GetThermalState().started, c.capable == TRUE);
}

// StartFails answers 5, so the start is logged once but 0 is stored. The other FALSE rows are
// decided before any start, hence their count of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KvrFirstCall,
    testing::Values(StartCase{"Starts", {true, false, Thermal(true)}, TRUE, 1},
                    StartCase{"StartFails", {true, false, Thermal(true, 5)}, FALSE, 1},
                    StartCase{"UefiFirmware", {true, true, Thermal(true)}, FALSE, 0},
                    // The firmware library's stored failure code 3 stands for the UEFI flag.
                    StartCase{"NoFirmwareLibrary", {false, false, Thermal(true)}, FALSE, 0},
                    StartCase{"NoThermalLibrary", {true, false, Thermal(false)}, FALSE, 0},
                    StartCase{"NoStartExport", {true, false, Thermal(true, 0, {"KVR_Start"})}, FALSE, 0}),
    [](const testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

TEST(KvrLaterCalls, ReadTheStoredOutcomeAndNeverStartAgain) {
  Install({});
  CZoltExtDllKvr kvr;
  ASSERT_TRUE(kvr.IsCapable());
  // The 1 from the first call is overwritten from outside. An answer kept in the object would
  // still be TRUE on the next line.
  ASSERT_TRUE(emu::registry::SetDword(kDataKey, kCapable, 0));
  EXPECT_FALSE(kvr.IsCapable());
  // With the value gone the same wrapper answers FALSE, and the count of 1 below shows that the
  // gap does not cause a second start.
  ASSERT_TRUE(emu::registry::DeleteKeyTree(kDataKey));
  EXPECT_FALSE(kvr.IsCapable());
  EXPECT_EQ(StartCalls(), 1u);
}

TEST(KvrLaterCalls, ParallelFirstCallsStartOnceAndAllSeeTheOutcome) {
  Install({});
  CZoltExtDllKvr kvr;
  std::atomic<int> capable{0};
  std::vector<std::thread> threads;
  // Each thread adds its own answer, so the sum is 8 only if none returned before the outcome was
  // known.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { capable += kvr.IsCapable(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(capable.load(), 8);
  EXPECT_EQ(StartCalls(), 1u);
}

TEST(KvrLibrary, IsLoadedFromTheInstallDirectoryAndFreedWithTheWrapper) {
  Install({});
  {
    CZoltExtDllKvr kvr;
    kvr.IsCapable();
    EXPECT_TRUE(kvr.IsLoaded());
    // A count of exactly 1 means that the single release by the destructor is enough to unload the
    // library.
    EXPECT_EQ(emu::loader::RefCount(notebook::ThermalLibraryPath(kInstallDir)), 1);
    EXPECT_EQ(emu::loader::RefCount(notebook::FirmwareLibraryPath(kInstallDir)), 1);
  }
  EXPECT_FALSE(emu::loader::IsLoaded(notebook::ThermalLibraryPath(kInstallDir)));
  EXPECT_FALSE(emu::loader::IsLoaded(notebook::FirmwareLibraryPath(kInstallDir)));
}

TEST(KvrLibrary, WithoutAnInstallPathNothingIsLoadedFromTheDriveRoot) {
  Install({});
  ASSERT_TRUE(emu::registry::DeleteKeyTree(kPathKey));
  // A copy at the root, where "\KVR64.DLL" would lead.
  emu::loader::Component planted;
  planted.match = u"C:\\KVR64.DLL";
  // The unary plus turns the lambda into a plain function pointer, which the cast needs.
  planted.exports["KVR_Start"] = reinterpret_cast<void*>(+[]() -> DWORD { return 0; });
  ASSERT_TRUE(emu::files::PutBytes(planted.match, "planted\n"));
  emu::loader::RegisterComponent(planted);
  CZoltExtDllKvr kvr;
  EXPECT_FALSE(kvr.IsCapable());
  EXPECT_FALSE(kvr.IsLoaded());
  // FALSE from IsCapable would not prove this alone, since a missing firmware library gives FALSE
  // as well. So the loader is asked about the planted file itself.
  EXPECT_FALSE(emu::loader::IsLoaded(planted.match));
  EXPECT_EQ(StoredCapable(), std::optional<DWORD>(0));
}

TEST(KvrInstance, IsOneForTheProcess) {
  std::vector<CZoltExtDllKvr*> seen(4, nullptr);
  std::vector<std::thread> threads;
  // The index is captured by value and each thread writes only its own element of a vector already
  // at full size, so no lock is needed.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = CZoltExtDllKvr::GetInstance(); });
  for (auto& t : threads) t.join();
  // Without this check four null pointers would pass as equal.
  ASSERT_NE(seen[0], nullptr);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
