/*
 * Primes emulated WMI storage classes and checks the drive records and controller lists built from
 * them. The fixture's callbacks copy its vectors at each enumeration, so a test can change devices
 * between runs without registering again. A drive record is filled from the first CD-ROM instance
 * and then looked up among the controllers' devices. The enumeration counters show which
 * controllers were asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atl_comcli.h"
#include "batterylife/CIDEDevices.h"
#include "batterylife/COpticalDrive.h"
#include "batterylife/CSCSIDevices.h"
#include "batterylife/ConnectCimv2Services.h"
#include "emu/com.h"
#include "wmi_storage_fixture.h"

namespace {

using emu::wmi::Instance;

class StorageDevices : public testing::Test {
 protected:
  void SetUp() override { wmi_.Register(); }

  // The record filled from the first CD-ROM drive instance.
  COpticalDrive First() {
    COpticalDrive record;
    CComPtr<IWbemServices> services;
    // Attach takes over the returned reference without adding one; a plain assignment would add a
    // second and leak the first.
    services.Attach(ConnectCimv2Services());
    EXPECT_NE(services.p, nullptr);
    // EXPECT_NE records a failure but carries on, so this return keeps the calls below off a null
    // pointer.
    if (!services) return record;
    CComPtr<IEnumWbemClassObject> walk;
    CComBSTR cls(u"Win32_CDROMDrive");
    services->CreateInstanceEnum(cls, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk);
    CComPtr<IWbemClassObject> object;
    ULONG returned = 0;
    walk->Next(static_cast<LONG>(WBEM_INFINITE), 1, &object, &returned);
    EXPECT_EQ(returned, 1u);
    if (object) record.Init(object);
    return record;
  }

  // Built before SetUp and destroyed after the test body, so the interface pointers local to a
  // test are released while COM is still initialised.
  ComThread com_;
  StorageWmi wmi_;
};

TEST_F(StorageDevices, ConnectingSetsTheProcessSecurityOnceAndAcceptsItSetBefore) {
  CComPtr<IWbemServices> first;
  first.Attach(ConnectCimv2Services());
  EXPECT_NE(first.p, nullptr);
  const auto security = emu::com::InitializedSecurity();
  ASSERT_TRUE(security);
  EXPECT_EQ(security->authenticationServices, -1);
  EXPECT_EQ(security->impersonationLevel, static_cast<DWORD>(RPC_C_IMP_LEVEL_IMPERSONATE));
  // COM accepts process security only once and answers later attempts with RPC_E_TOO_LATE, so a
  // second connection must not take that answer for a failure.
  CComPtr<IWbemServices> second;
  second.Attach(ConnectCimv2Services());
  EXPECT_NE(second.p, nullptr);

  emu::wmi::FailConnect(u"root\\cimv2", WBEM_E_FAILED);
  EXPECT_EQ(ConnectCimv2Services(), nullptr);
}

TEST_F(StorageDevices, ControllerListsKeepEveryRowInOrderWithBackslashesRemoved) {
  Instance unreadable{u"Association", {}};
  Instance undelivered = StorageWmi::Attached(u"IDE\\LOST");
  undelivered.deliveryFails = true;
  wmi_.ide = {StorageWmi::Attached(u"IDE\\DISK\\0"), unreadable, undelivered, StorageWmi::Attached(u"IDE\\CDROM\\1")};
  CIDEDevices devices;
  devices.Enumerate();
  const auto& list = devices.GetList();
  // Four instances are primed and three rows result: the undelivered one leaves no row, while the
  // one without a Dependent property keeps its place as an invalid row.
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0].IsValid(), 1u);
  EXPECT_EQ(list[0].GetDevicePath().ToU16String(), u"ZOLTNBrootcimv2:Win32_PnPEntity.DeviceID=\"IDEDISK0\"");
  EXPECT_EQ(list[1].IsValid(), 0u);
  EXPECT_TRUE(list[1].GetDevicePath().IsEmpty());
  EXPECT_NE(list[2].GetDevicePath().Find(u"IDECDROM1"), -1);

  // Enumerating again starts afresh; without a connection the list is empty.
  emu::wmi::FailConnect(u"root\\cimv2", WBEM_E_FAILED);
  devices.Enumerate();
  EXPECT_EQ(devices.GetList().GetSize(), 0);
  CSCSIDevices scsi;
  scsi.Enumerate();
  EXPECT_EQ(scsi.GetList().GetSize(), 0);
}

TEST_F(StorageDevices, TheDriveIsLookedForOnTheControllersItsIdNames) {
  // An id that starts with exactly "SCSI" is looked for on SCSI first and on IDE only if that
  // finds nothing; other ids go to IDE alone. The two walk counts are the enumerations expected of
  // each controller.
  struct Case {
    const char16_t* id;
    std::vector<const char16_t*> scsi, ide;
    DWORD onController;
    int scsiWalks, ideWalks;
  } cases[] = {
      {u"SCSI\\CDROM\\1", {u"SCSI\\CDROM\\1"}, {u"SCSI\\CDROM\\1"}, 1, 1, 0},  // found on SCSI: IDE not asked
      {u"SCSI\\CDROM\\2", {u"SCSI\\OTHER"}, {u"SCSI\\CDROM\\2"}, 1, 1, 1},
      {u"IDE\\CDROM\\3", {u"IDE\\CDROM\\3"}, {u"IDE\\CDROM\\3"}, 1, 0, 1},
      {u"scsi\\cdrom\\4", {u"scsi\\cdrom\\4"}, {}, 0, 0, 1},  // a lower-case prefix is not SCSI
      {u"IDE\\CDROM\\5", {}, {u"IDE\\cdrom\\5"}, 0, 0, 1},   // letter case counts
      {u"", {}, {u"IDE\\DISK"}, 1, 0, 1},                    // an empty id is in every path
      {u"IDE\\CDROM\\7", {}, {}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    wmi_.drives = {StorageWmi::Drive(std::u16string(u"D:"), c.id, true)};
    wmi_.scsi.clear();
    wmi_.ide.clear();
    for (const char16_t* id : c.scsi) wmi_.scsi.push_back(StorageWmi::Attached(id));
    for (const char16_t* id : c.ide) wmi_.ide.push_back(StorageWmi::Attached(id));
    wmi_.scsiEnumerations = 0;
    wmi_.ideEnumerations = 0;
    const COpticalDrive drive = First();
    const std::string name = ToUtf8(c.id);
    // Validity depends on reading the properties, so a drive found on no controller is still a
    // valid record.
    EXPECT_EQ(drive.IsValid(), 1u) << name;
    EXPECT_EQ(drive.IsOnController(), c.onController) << name;
    EXPECT_EQ(wmi_.scsiEnumerations.load(), c.scsiWalks) << name;
    EXPECT_EQ(wmi_.ideEnumerations.load(), c.ideWalks) << name;
  }
}

// Fields read before the failure keep their values and later ones stay empty. Together the cases
// show the order: MediaLoaded, Drive, PNPDeviceID, then the controller search.
TEST_F(StorageDevices, ARecordStopsInvalidAtTheFirstPropertyItCannotRead) {
  wmi_.ide = {StorageWmi::Attached(u"IDE\\CDROM\\1")};
  wmi_.drives = {StorageWmi::Drive(std::u16string(u"E:"), u"IDE\\CDROM\\1", true)};
  COpticalDrive whole = First();
  EXPECT_EQ(whole.IsValid(), 1u);
  EXPECT_EQ(whole.GetDrive().ToU16String(), u"E:");
  // The id loses its backslashes just as the controller paths do; otherwise IDECDROM1 could not be
  // found inside a path.
  EXPECT_EQ(whole.GetPNPDeviceID().ToU16String(), u"IDECDROM1");
  EXPECT_EQ(whole.IsMediaLoaded(), 1u);
  EXPECT_EQ(whole.IsOnController(), 1u);

  wmi_.drives = {StorageWmi::Drive(std::monostate{}, u"IDE\\CDROM\\1", true)};
  COpticalDrive nullDrive = First();
  EXPECT_EQ(nullDrive.IsValid(), 0u);
  EXPECT_TRUE(nullDrive.GetDrive().IsEmpty());
  EXPECT_EQ(nullDrive.IsMediaLoaded(), 1u);
  EXPECT_EQ(nullDrive.IsOnController(), 0u);

  wmi_.drives = {{u"x", {{u"Drive", std::u16string(u"E:")}, {u"MediaLoaded", std::monostate{}}}}};
  COpticalDrive noId = First();
  EXPECT_EQ(noId.IsValid(), 0u);
  EXPECT_EQ(noId.GetDrive().ToU16String(), u"E:");
  EXPECT_EQ(noId.IsMediaLoaded(), 0u);  // a null value is not loaded

  wmi_.drives = {{u"x", {{u"Drive", std::u16string(u"E:")}, {u"PNPDeviceID", std::u16string(u"IDE")}}}};
  COpticalDrive noMedia = First();
  EXPECT_EQ(noMedia.IsValid(), 0u);
  EXPECT_TRUE(noMedia.GetDrive().IsEmpty());
}

}  // namespace
