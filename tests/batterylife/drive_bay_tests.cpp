/*
 * Checks how CTrovaneDrive finds a removable optical drive and shares its answer through a named
 * memory block, and how CAutoOddDisablingConfig decides whether the machine is capable. The
 * DriveBay tests describe drives through WMI objects and device nodes, then read the block by name
 * or through a detector. The first detector fills the block and later ones only read it, waiting
 * on a named mutex, with threads playing the other processes. The remaining tests write raw
 * registry data for the image state, or install the notebook's drives, WMI classes and driver
 * before asking a new config.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batterylife/CAutoOddDisablingConfig.h"
#include "batterylife/CTrovaneDrive.h"
#include "control/CKZTInfo.h"
#include "emu/clock.h"
#include "emu/devices.h"
#include "emu/registry.h"
#include "notebook/kernel_driver.h"
#include "notebook/optical_drives.h"
#include "notebook/wmi_classes.h"
#include "win_cfgmgr.h"
#include "wmi_storage_fixture.h"

namespace {

constexpr char16_t kMappingName[] = u"Zolt_FileMapping{A73743D6-25A2-43e8-B98C-3E7406E4C51E}";

// The block as another process of the product would read it: opened by name.
std::vector<DWORD> BlockWords() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kMappingName);
  // With no block, the result is an empty vector, which equals none of the three-word
  // expectations, so a missing block fails the comparison.
  if (mapping == nullptr) return {};
  // Twelve bytes are the three DWORDs of the block.
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 12);
  std::vector<DWORD> words(3);
  std::memcpy(words.data(), view, 12);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return words;
}

class DriveBay : public testing::Test {
 protected:
  void SetUp() override { wmi_.Register(); }

  // A drive on the IDE controller; in the bay when its node is removable.
  void AddDrive(const char16_t* letter, std::u16string id, bool loaded, bool bay, bool onController = true) {
    // A drive is described in three places: the drive list, its link to the IDE controller and its
    // device node. The detector reports a bay drive only if the link exists and the node is
    // removable, so each can be left out to make a negative case.
    wmi_.drives.push_back(StorageWmi::Drive(std::u16string(letter), id, loaded));
    if (onController) wmi_.ide.push_back(StorageWmi::Attached(id));
    nodes_.push_back(emu::devices::AddDeviceNode({id, GUID_DEVINTERFACE_CDROM, bay}));
  }
  void RemoveDrives() {
    // The cases below reuse the same device ids, so nodes left from one case would be found by the
    // next.
    for (DWORD node : nodes_) emu::devices::RemoveDeviceNode(node);
    nodes_.clear();
    wmi_.drives.clear();
    wmi_.ide.clear();
  }

  std::vector<DWORD> nodes_;

  // Declared before wmi_, so it is constructed first and destroyed after it.
  ComThread com_;
  StorageWmi wmi_;
};

TEST_F(DriveBay, TheFirstDetectorPublishesWhatItFound) {
  struct Case {
    const char* name;
    std::vector<std::tuple<const char16_t*, bool, bool, bool>> drives;  // letter, medium, bay, on a controller
    // Word 0 tells that a bay drive was found, word 1 that one held a medium. With D: loaded and
    // E: empty, the walk passes D:, sets word 1 and ends at E:, giving {1, 1, 0} and the letter
    // E:. With D: empty it ends there, and the loaded E: is never counted.
    std::vector<DWORD> words;
    const char16_t* letter;
  } cases[] = {
      {"no drives", {}, {0, 0, 0}, u""},
      {"bay without medium ends the walk",
       {{u"D:", false, true, true}, {u"E:", true, true, true}},
       {1, 0, 0},
       u"D:"},
      {"bay with medium, then one without",
       {{u"D:", true, true, true}, {u"E:", false, true, true}},
       {1, 1, 0},
       u"E:"},
      {"fixed drive", {{u"D:", true, false, true}}, {0, 0, 0}, u""},
      {"bay drive off every controller", {{u"D:", true, true, false}}, {0, 0, 0}, u""},
  };
  for (const Case& c : cases) {
    RemoveDrives();
    int n = 0;
    for (const auto& [letter, medium, bay, onController] : c.drives) {
      AddDrive(letter, u"IDE\\CDROM\\" + std::u16string(1, static_cast<char16_t>(u'0' + n++)), medium, bay,
               onController);
    }
    // The detector lives for one case only. Its handle to the block closes with it, so the next
    // case starts without a block and detects again.
    CTrovaneDrive detector;
    EXPECT_EQ(BlockWords(), c.words) << c.name;
    EXPECT_EQ(detector.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord), c.words[0]) << c.name;
    // The constructor's own records stay empty: the detection ran on a second detector.
    EXPECT_EQ(detector.GetOpticalDrives().GetSize(), 0) << c.name;
    // A direct call fills this detector's own records, including the letter, and must leave the
    // shared words as they were.
    detector.Detect();
    EXPECT_EQ(detector.GetBayDriveLetter().ToU16String(), c.letter) << c.name;
    EXPECT_EQ(BlockWords(), c.words) << c.name;
  }
}

TEST_F(DriveBay, LaterDetectorsReadTheFirstAnswerWithoutDetecting) {
  AddDrive(u"D:", u"IDE\\CDROM\\BAY", true, true);
  CTrovaneDrive first;
  EXPECT_EQ(wmi_.driveEnumerations.load(), 1);
  // The drive leaves the bay: the block keeps the first answer while a handle stays open.
  wmi_.drives.clear();
  std::vector<DWORD> seen;
  std::thread other([&] {
    // COM is initialised per thread, so a thread that makes a detector needs its own ComThread,
    // declared before the detector.
    ComThread com;
    CTrovaneDrive second;
    seen = {second.GetSharedInfo().ReadWord(0), second.GetSharedInfo().ReadWord(1)};
  });
  other.join();
  EXPECT_EQ(seen, (std::vector<DWORD>{1, 1}));
  // The count still being 1 shows that the second detector took its answer from the block. A new
  // enumeration would have found an empty drive list.
  EXPECT_EQ(wmi_.driveEnumerations.load(), 1);
}

TEST_F(DriveBay, AReaderDuringTheFirstDetectionWaitsForItsAnswer) {
  AddDrive(u"D:", u"IDE\\CDROM\\BAY", false, true);
  std::mutex lock;
  std::condition_variable changed;
  bool detecting = false;
  bool release = false;
  // This takes the place of the class registered in SetUp and holds the first detection in the
  // middle of its drive query. The wait gives up the lock, so the test can see detecting and later
  // set release.
  emu::wmi::RegisterClass({u"root\\cimv2", u"Win32_CDROMDrive", [&] {
                             std::unique_lock guard(lock);
                             detecting = true;
                             changed.notify_all();
                             changed.wait(guard, [&] { return release; });
                             return wmi_.drives;
                           }});
  std::thread firstProcess([] {
    ComThread com;
    CTrovaneDrive first;
  });
  {
    std::unique_lock guard(lock);
    // The second detector may start only once the first is inside its detection; otherwise it
    // could become the first one itself.
    changed.wait(guard, [&] { return detecting; });
  }
  // 7 is neither possible answer, so a reader that never stored a result would be noticed.
  DWORD seen = 7;
  std::thread secondProcess([&] {
    ComThread com;
    CTrovaneDrive second;
    seen = second.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord);
  });
  // Give the reader time to reach the block; it must not take "not decided yet" for "no drive".
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard guard(lock);
    release = true;
  }
  changed.notify_all();
  secondProcess.join();
  firstProcess.join();
  EXPECT_EQ(seen, 1u);
}

TEST_F(DriveBay, AProcessThatKeepsTheMutexMakesReadersAnswerNoDriveAfterTheBound) {
  AddDrive(u"D:", u"IDE\\CDROM\\BAY", true, true);
  CTrovaneDrive first;
  ASSERT_EQ(first.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord), 1u);
  // Switched on only after the first detection, so that the reader's 30-second limit passes
  // without a real wait.
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
  std::mutex lock;
  std::condition_variable changed;
  bool holding = false;
  bool done = false;
  // A Windows mutex belongs to a thread, and its owner can take it again without waiting. The
  // blocking therefore has to come from another thread.
  std::thread peer([&] {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Zolt_SyncMutex{5B9F1B13-73E3-41cd-92D2-56636F631D06}");
    WaitForSingleObject(mutex, INFINITE);
    std::unique_lock guard(lock);
    holding = true;
    changed.notify_all();
    changed.wait(guard, [&] { return done; });
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return holding; });
  }
  const ULONGLONG before = GetTickCount64();
  // The block still holds 1, but a reader that cannot get the mutex answers 0 instead of waiting
  // for ever.
  EXPECT_EQ(first.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord), 0u);
  EXPECT_GE(GetTickCount64() - before, 30000u);
  {
    std::lock_guard guard(lock);
    done = true;
  }
  changed.notify_all();
  peer.join();
  // Once the mutex is free the real answer is back, so the 0 given at the limit was never written
  // to the block.
  EXPECT_EQ(first.GetSharedInfo().ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord), 1u);
}

TEST(ImageState, OnlyTheExactCompleteTextCounts) {
  constexpr char16_t kKey[] = u"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State";
  struct Case {
    std::vector<BYTE> data;
    DWORD type;
    DWORD expected;
  };
  auto text = [](std::u16string_view t, bool terminator = true) {
    // Two bytes for each UTF-16 unit, plus two zero bytes when the terminator is wanted.
    std::vector<BYTE> bytes(t.size() * 2 + (terminator ? 2 : 0), 0);
    std::memcpy(bytes.data(), t.data(), t.size() * 2);
    return bytes;
  };
  // 260 units make 520 bytes. The first 20 are overwritten with the complete text, so a comparison
  // of the beginning alone would wrongly accept it. With a terminator the data grows to 522 bytes.
  std::u16string filling(260, u'X');
  filling.replace(0, 20, u"IMAGE_STATE_COMPLETE");
  Case cases[] = {
      {text(u"IMAGE_STATE_COMPLETE"), REG_SZ, 1},
      {text(u"IMAGE_STATE_COMPLETE", false), REG_BINARY, 1},  // any type, the end of the data ends the text
      {text(u"image_state_complete"), REG_SZ, 0},
      {text(u"IMAGE_STATE_UNDEPLOYABLE"), REG_SZ, 0},
      {text(filling, false), REG_SZ, 0},  // all 520 bytes, no terminator
      {text(filling), REG_SZ, 0},         // too large for the buffer
  };
  CAutoOddDisablingConfig missing;
  missing.ReadImageState();
  // A value that does not exist counts as not complete.
  EXPECT_EQ(missing.GetImageComplete(), 0u);
  for (const Case& c : cases) {
    // A new config for each case keeps an earlier answer from standing in for a failed read.
    CAutoOddDisablingConfig config;
    emu::registry::SetValue(kKey, u"ImageState", c.type, c.data);
    config.ReadImageState();
    EXPECT_EQ(config.GetImageComplete(), c.expected) << c.data.size();
  }
}

// The notebook's drives, WMI classes and kernel driver together.
class AutoOddCapability : public testing::Test {
 protected:
  void Install(notebook::OpticalDrivesConfig drives, DWORD capabilities = 0x30B) {
    notebook::InstallOpticalDrives(drives);
    notebook::InstallStorageWmiClasses();
    notebook::KernelDriverConfig driver;
    driver.powerCapabilities = capabilities;
    notebook::InstallKernelDriver(driver);
    // The singleton keeps the figures it read before, so it has to read them again after the
    // driver is replaced.
    CKZTInfo::GetInstance().RefreshCapabilities();
  }
  static DWORD Capable() {
    CAutoOddDisablingConfig config;
    config.DetectCapability();
    return config.GetCapable();
  }

  ComThread com_;
};

TEST_F(AutoOddCapability, ABayDriveOrADriveAlreadyOffIsCapable) {
  Install({});  // the default notebook: a bay drive on the IDE controller
  EXPECT_EQ(Capable(), 1u);

  notebook::OpticalDrivesConfig fixed;
  fixed.drives[0].bay = false;
  Install(fixed);
  EXPECT_EQ(Capable(), 0u);

  // Switched off, the drive needs no detector.
  notebook::SetOpticalDrivesPowered(false);
  EXPECT_EQ(Capable(), 1u);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, kMappingName), nullptr);

  // Without optical-drive figures nothing is detected.
  Install({}, 0x00B);
  // The default drives are installed again, bay drive included, so the 0 comes from the capability
  // value: 0x00B lacks the 0x300 that is in the default 0x30B.
  EXPECT_EQ(Capable(), 0u);

  // The NLS switch makes it capable whatever the rest says.
  emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS", u"", u"1");
  EXPECT_EQ(Capable(), 1u);
}

}  // namespace
