#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/OpticalDriveDevices.h"
#include "emu/devices.h"
#include "win_cfgmgr.h"
#include "windows.h"

namespace {

using emu::devices::DeviceNode;

DeviceNode CdRom(std::u16string id, bool removable) { return DeviceNode{std::move(id), GUID_DEVINTERFACE_CDROM, removable}; }

std::vector<std::u16string> Listed() {
  CStringArray ids;
  ids.Add(u"left over");
  EXPECT_TRUE(ListOpticalDriveInstanceIds(ids));
  std::vector<std::u16string> out;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i].ToU16String());
  return out;
}

TEST(OpticalDriveInstanceIds, ListRemovableNodesWithoutBackslashes) {
  EXPECT_TRUE(Listed().empty());
  emu::devices::AddDeviceNode(CdRom(u"IDE\\CDROMZOLT_DVD\\5&2A&0&1.0.0", true));
  emu::devices::AddDeviceNode(CdRom(u"SCSI\\CDROM\\FIXED", false));
  DeviceNode unreadable = CdRom(u"IDE\\CDROM\\HIDDEN", true);
  unreadable.idUnreadable = true;
  emu::devices::AddDeviceNode(unreadable);
  emu::devices::AddDeviceNode(CdRom(u"USB\\\\CDROM\\x", true));
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"IDECDROMZOLT_DVD5&2A&0&1.0.0", u"USBCDROMx"}));
}

TEST(EjectRemovableOpticalDrives, EjectsEachRemovableNodeAndStopsAtTheFirstRefusal) {
  EXPECT_TRUE(EjectRemovableOpticalDrives());
  emu::devices::AddDeviceNode(CdRom(u"IDE\\A", true));
  emu::devices::AddDeviceNode(CdRom(u"IDE\\FIXED", false));
  DeviceNode vetoed = CdRom(u"IDE\\B", true);
  vetoed.ejectResult = CR_REMOVE_VETOED;
  vetoed.vetoType = PNP_VetoOutstandingOpen;
  emu::devices::AddDeviceNode(vetoed);
  emu::devices::AddDeviceNode(CdRom(u"IDE\\C", true));
  EXPECT_FALSE(EjectRemovableOpticalDrives());
  EXPECT_EQ(emu::devices::EjectedDevices(), std::vector<std::u16string>{u"IDE\\A"});
}

TEST(GetOpticalDriveKind, OpensTheRootsDeviceAndReadsItsProfiles) {
  emu::devices::SetLogicalDrive(u'D', DRIVE_CDROM);
  std::u16string opened;
  emu::devices::RegisterDevice(u"D:", [&](DWORD code, std::span<const BYTE> in, std::span<BYTE> out) {
    opened = u"D:";
    if (code != IOCTL_CDROM_GET_CONFIGURATION || in.size() != sizeof(GET_CONFIGURATION_IOCTL_INPUT) ||
        out.size() != 65534) {
      return emu::devices::ControlAnswer{ERROR_INVALID_PARAMETER, 0};
    }
    // 0x10, then a writer profile, then 0x08: the writer ends the walk.
    const BYTE answer[] = {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 3, 12, 0, 0x10, 1, 0, 0, 0x14, 0, 0, 0, 0x08, 0, 0};
    std::copy(std::begin(answer), std::end(answer), out.begin());
    return emu::devices::ControlAnswer{ERROR_SUCCESS, sizeof(answer)};
  });
  EXPECT_EQ(GetOpticalDriveKind(u"D:\\"), OPTICAL_DRIVE_KIND_WRITER);
  EXPECT_EQ(opened, u"D:");
  EXPECT_EQ(GetOpticalDriveKinds(), OPTICAL_DRIVE_KIND_WRITER);
  EXPECT_EQ(GetOpticalDriveKind(u"F:\\"), 0u);
  emu::devices::FailNextCalls(u"D:", 1, ERROR_NOT_READY);
  EXPECT_EQ(GetOpticalDriveKind(u"D:\\"), 0u);
  // A drive of another kind is not asked.
  emu::devices::SetLogicalDrive(u'D', DRIVE_REMOVABLE);
  EXPECT_EQ(GetOpticalDriveKinds(), 0u);
}

}  // namespace
