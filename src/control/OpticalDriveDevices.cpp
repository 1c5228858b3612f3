#include "control/OpticalDriveDevices.h"

#include <vector>

#include "win_cfgmgr.h"

namespace {

constexpr DWORD kConfigurationBufferSize = 65534;
constexpr DWORD kVetoNameLength = 260;
constexpr DWORD kInstanceIdLength = 200;

constexpr WORD kProfileCdRom = 0x08;
constexpr WORD kProfileDvdRom = 0x10;

bool IsWriterProfile(WORD profile) {
  return (profile >= 0x11 && profile <= 0x16) || profile == 0x1A || profile == 0x1B;
}

// Calls visit(devInst) for each removable device of the CD-ROM interface class, in
// index order, until it answers false.
template <class Visit>
void ForEachRemovableCdRom(Visit visit) {
  HDEVINFO devices =
      SetupDiGetClassDevsW(&GUID_DEVINTERFACE_CDROM, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (devices == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA data{};
  data.cbSize = sizeof(data);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &data); ++index) {
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0) != CR_SUCCESS || (status & DN_REMOVABLE) == 0) {
      continue;
    }
    if (!visit(data.DevInst)) break;
  }
  SetupDiDestroyDeviceInfoList(devices);
}

}  // namespace

DWORD GetOpticalDriveKinds() {
  const DWORD length = GetLogicalDriveStringsW(0, nullptr);
  if (length == 0) return 0;
  std::vector<WCHAR> roots(length + 1, u'\0');
  if (GetLogicalDriveStringsW(length, roots.data()) == 0) return 0;
  DWORD mask = 0;
  for (const WCHAR* root = roots.data(); *root != u'\0'; root += CString(root).GetLength() + 1) {
    if (GetDriveTypeW(root) != DRIVE_CDROM) continue;
    const DWORD kind = GetOpticalDriveKind(root);
    if (kind == OPTICAL_DRIVE_KIND_ONE_FORMAT || kind == OPTICAL_DRIVE_KIND_BOTH_FORMATS ||
        kind == OPTICAL_DRIVE_KIND_WRITER) {
      mask |= kind;
    }
  }
  return mask;
}

DWORD GetOpticalDriveKind(LPCWSTR root) {
  CString path;
  path.Format(u"\\\\.\\%s", root);
  path.TrimRight(u'\\');
  HANDLE drive = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_WRITE_THROUGH, nullptr);
  if (drive == INVALID_HANDLE_VALUE) return 0;
  GET_CONFIGURATION_IOCTL_INPUT input{};
  input.Feature = FeatureProfileList;
  input.RequestType = SCSI_GET_CONFIGURATION_REQUEST_TYPE_ALL;
  std::vector<BYTE> answer(kConfigurationBufferSize, 0);
  DWORD bytes = 0;
  const BOOL ok = DeviceIoControl(drive, IOCTL_CDROM_GET_CONFIGURATION, &input, sizeof(input), answer.data(),
                                  kConfigurationBufferSize, &bytes, nullptr);
  CloseHandle(drive);
  if (!ok) return 0;
  // An 8-byte header, then the profile list: its length at byte 11, 4-byte
  // descriptors from byte 12, each opening with a big-endian profile number.
  const DWORD count = answer[11] / 4;
  bool cd = false;
  bool dvd = false;
  DWORD kind = 0;
  for (DWORD i = 0; i < count; ++i) {
    const size_t at = 12 + 4 * static_cast<size_t>(i);
    const WORD profile = static_cast<WORD>((answer[at] << 8) | answer[at + 1]);
    if (profile == kProfileCdRom || profile == kProfileDvdRom) {
      (profile == kProfileCdRom ? cd : dvd) = true;
      kind = cd && dvd ? OPTICAL_DRIVE_KIND_BOTH_FORMATS : OPTICAL_DRIVE_KIND_ONE_FORMAT;
    } else if (IsWriterProfile(profile)) {
      kind = OPTICAL_DRIVE_KIND_WRITER;
      break;
    }
  }
  return kind;
}

BOOL EjectRemovableOpticalDrives() {
  BOOL result = TRUE;
  ForEachRemovableCdRom([&](DEVINST device) {
    PNP_VETO_TYPE veto = PNP_VetoTypeUnknown;
    WCHAR vetoName[kVetoNameLength] = {};
    if (CM_Request_Device_EjectW(device, &veto, vetoName, kVetoNameLength, 0) != CR_SUCCESS) result = FALSE;
    return result == TRUE;
  });
  return result;
}

BOOL ListOpticalDriveInstanceIds(CStringArray& ids) {
  ids.RemoveAll();
  ForEachRemovableCdRom([&](DEVINST device) {
    WCHAR id[kInstanceIdLength] = {};
    if (CM_Get_Device_IDW(device, id, kInstanceIdLength, 0) == CR_SUCCESS) {
      CString text(id);
      text.Remove(u'\\');
      ids.Add(text);
    }
    return true;
  });
  return TRUE;
}
