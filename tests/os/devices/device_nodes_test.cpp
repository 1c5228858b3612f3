/*
 * Drives the emulated device tree and drive letters through the Windows SetupDi, CM_ and drive
 * calls. Tests plant nodes with AddDeviceNode and keep the number it returns, which is the DEVINST
 * those calls take and report. ListCdRoms is the shared way to see which CD-ROM nodes are present,
 * before and after an eject. It is compared with exact lists, so a test relies on starting with no
 * other CD-ROM nodes. Drive letters are set up separately, with SetLogicalDrive, and need no
 * device node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/devices.h"
#include "win_cfgmgr.h"
#include "windows.h"

namespace {

constexpr GUID kOtherClass{0x4D36E967, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// Walks the list by index until the enumeration fails, then checks that it failed because the
// items ran out and not for another reason. That check has to come before the list is destroyed,
// since a later call may change the last error.
std::vector<DEVINST> ListCdRoms() {
  HDEVINFO list = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_CDROM, nullptr, nullptr,
                                       DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  EXPECT_NE(list, INVALID_HANDLE_VALUE);
  std::vector<DEVINST> found;
  // The first member must hold the structure's size before the call; a zero there is refused, as
  // the next test shows with wrongSize.
  SP_DEVINFO_DATA data{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  for (DWORD i = 0; SetupDiEnumDeviceInfo(list, i, &data); ++i) found.push_back(data.DevInst);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
  return found;
}

TEST(DeviceNodes, ListsPresentNodesOfTheClassInOrderWithStatusAndIds) {
  const DWORD bay = emu::devices::AddDeviceNode({u"IDE\\CDROM\\1&2", GUID_DEVINTERFACE_CDROM, true});
  // Sits between the two CD-ROM nodes so that the expected {bay, fixed} proves both the class
  // filter and the order of adding.
  emu::devices::AddDeviceNode({u"HID\\MOUSE\\0", kOtherClass, true});
  const DWORD fixed = emu::devices::AddDeviceNode({u"SCSI\\CDROM\\3&4", GUID_DEVINTERFACE_CDROM, false});
  EXPECT_EQ(ListCdRoms(), (std::vector<DEVINST>{bay, fixed}));

  ULONG status = 0, problem = 0;
  ASSERT_EQ(CM_Get_DevNode_Status(&status, &problem, bay, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  // The third member given to AddDeviceNode decides this bit: true for bay sets DN_REMOVABLE,
  // false for fixed leaves it clear.
  EXPECT_NE(status & DN_REMOVABLE, 0u);
  ASSERT_EQ(CM_Get_DevNode_Status(&status, &problem, fixed, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  EXPECT_EQ(status & DN_REMOVABLE, 0u);
  EXPECT_EQ(CM_Get_DevNode_Status(&status, &problem, 999, 0), static_cast<CONFIGRET>(CR_NO_SUCH_DEVNODE));

  WCHAR id[MAX_DEVICE_ID_LEN];
  ASSERT_EQ(CM_Get_Device_IDW(bay, id, MAX_DEVICE_ID_LEN, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  EXPECT_EQ(std::u16string(id), u"IDE\\CDROM\\1&2");
  EXPECT_EQ(CM_Get_Device_IDW(bay, id, 13, 0), static_cast<CONFIGRET>(CR_BUFFER_SMALL));  // 13 characters, no room for the terminator

  DEVINST located = 0;
  // The id was added in capitals, so finding it this way shows that ids match whatever their case.
  // It is an array because the call takes a pointer to non-const characters.
  WCHAR lower[] = u"scsi\\cdrom\\3&4";
  EXPECT_EQ(CM_Locate_DevNodeW(&located, lower, CM_LOCATE_DEVNODE_NORMAL), static_cast<CONFIGRET>(CR_SUCCESS));
  EXPECT_EQ(located, fixed);

  SP_DEVINFO_DATA wrongSize{0, {}, 0, 0};
  HDEVINFO list = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_CDROM, nullptr, nullptr,
                                       DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  EXPECT_FALSE(SetupDiEnumDeviceInfo(list, 0, &wrongSize));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
  SetupDiDestroyDeviceInfoList(list);
  // The handle died with the first destroy, so a second one has to report failure.
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(list));
  // Without DIGCF_DEVICEINTERFACE the call is refused outright for this interface GUID; it does
  // not return an empty list.
  EXPECT_EQ(SetupDiGetClassDevsW(&GUID_DEVINTERFACE_CDROM, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
}

TEST(DeviceNodes, EjectionTakesTheNodeAwayUnlessVetoed) {
  int ejected = 0;
  emu::devices::DeviceNode bay{u"IDE\\CDROM\\1&2", GUID_DEVINTERFACE_CDROM, true};
  // The callback counts through a reference to the local above, so that local must outlive any
  // eject of this node.
  bay.onEjected = [&] { ++ejected; };
  const DWORD bayNode = emu::devices::AddDeviceNode(bay);
  // The last three members script a refusal: the code the eject call returns, the kind of veto and
  // the name of whoever holds the device.
  emu::devices::DeviceNode busy{u"IDE\\CDROM\\5&6", GUID_DEVINTERFACE_CDROM, true, CR_REMOVE_VETOED,
                                PNP_VetoOutstandingOpen, u"\\Device\\CdRom1"};
  const DWORD busyNode = emu::devices::AddDeviceNode(busy);

  // Both outputs start with values that a successful eject must not leave behind, so the checks
  // below prove that the call resets them to "unknown" and an empty name.
  PNP_VETO_TYPE veto = PNP_VetoDevice;
  WCHAR name[260] = u"x";
  EXPECT_EQ(CM_Request_Device_EjectW(bayNode, &veto, name, 260, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  EXPECT_EQ(veto, PNP_VetoTypeUnknown);
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(ejected, 1);
  EXPECT_EQ(CM_Request_Device_EjectW(busyNode, &veto, name, 260, 0), static_cast<CONFIGRET>(CR_REMOVE_VETOED));
  EXPECT_EQ(veto, PNP_VetoOutstandingOpen);
  EXPECT_EQ(std::u16string(name), u"\\Device\\CdRom1");
  // Room for four characters holds three of the name plus the terminator, so "\Device\CdRom1" is
  // cut to "\De". The cut does not change the result, and the veto type pointer may be null.
  WCHAR shortName[4];
  EXPECT_EQ(CM_Request_Device_EjectW(busyNode, nullptr, shortName, 4, 0), static_cast<CONFIGRET>(CR_REMOVE_VETOED));
  EXPECT_EQ(std::u16string(shortName), u"\\De");

  EXPECT_EQ(ListCdRoms(), std::vector<DEVINST>{busyNode});
  // Only the eject that went through is recorded. The vetoed node stays listed, while the ejected
  // one no longer exists for a second request.
  EXPECT_EQ(emu::devices::EjectedDevices(), std::vector<std::u16string>{u"IDE\\CDROM\\1&2"});
  EXPECT_EQ(CM_Request_Device_EjectW(bayNode, nullptr, nullptr, 0, 0), static_cast<CONFIGRET>(CR_NO_SUCH_DEVNODE));
}

TEST(LogicalDrives, ListsRootsWithTheirKindsAndAsksForRoomFirst) {
  // A lower-case letter is accepted and listed as "E:\". Drive C: is listed without being set
  // here.
  emu::devices::SetLogicalDrive(u'e', DRIVE_CDROM);
  emu::devices::SetLogicalDrive(u'D', DRIVE_REMOVABLE);
  EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), 13u);  // "C:\ D:\ E:\" with their terminators and one more
  WCHAR small[12];
  // Too small a buffer returns the size needed with the final terminator, 3 * 4 + 1 = 13; a
  // successful call returns 12, leaving that terminator out. Callers must compare the result with
  // their buffer size to tell the two apart.
  EXPECT_EQ(GetLogicalDriveStringsW(12, small), 13u);
  WCHAR roots[13];
  ASSERT_EQ(GetLogicalDriveStringsW(13, roots), 12u);
  // The explicit length of 13 is needed because the text contains terminators, at which a plain
  // string conversion would stop.
  EXPECT_EQ(std::u16string(roots, 13), std::u16string(u"C:\\\0D:\\\0E:\\\0\0", 13));

  // A root may lack its backslash ("E:") or use either case, but a path below the root ("E:\x")
  // counts as no root even though the drive exists.
  struct Case {
    const char16_t* root;
    UINT type;
  } cases[] = {{u"C:\\", DRIVE_FIXED}, {u"d:\\", DRIVE_REMOVABLE}, {u"E:", DRIVE_CDROM},
               {u"F:\\", DRIVE_NO_ROOT_DIR}, {u"E:\\x", DRIVE_NO_ROOT_DIR}};
  for (const Case& c : cases) EXPECT_EQ(GetDriveTypeW(c.root), c.type) << ToUtf8(c.root);
  emu::devices::RemoveLogicalDrive(u'E');
  EXPECT_EQ(GetDriveTypeW(u"E:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

}  // namespace
