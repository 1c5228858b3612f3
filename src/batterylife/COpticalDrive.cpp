#include "batterylife/COpticalDrive.h"

#include "atl_comcli.h"
#include "batterylife/CIDEDevices.h"
#include "batterylife/CSCSIDevices.h"

template <class Devices>
DWORD COpticalDrive::FoundAmong() const {
  Devices devices;
  devices.Enumerate();
  const auto& list = devices.GetList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (list[i].GetDevicePath().Find(m_pnpDeviceId) >= 0) return 1;
  }
  return 0;
}

void COpticalDrive::Init(IWbemClassObject* object) {
  m_valid = 0;
  CComVariant loaded;
  if (FAILED(object->Get(u"MediaLoaded", 0, &loaded, nullptr, nullptr))) return;
  m_mediaLoaded = loaded.vt == VT_BOOL && loaded.boolVal != 0 ? 1 : 0;
  CComVariant drive;
  if (FAILED(object->Get(u"Drive", 0, &drive, nullptr, nullptr)) || drive.vt == VT_NULL) return;
  m_drive = drive.vt == VT_BSTR ? CString(drive.bstrVal) : CString();
  CComVariant id;
  if (FAILED(object->Get(u"PNPDeviceID", 0, &id, nullptr, nullptr))) return;
  m_pnpDeviceId = id.vt == VT_BSTR ? CString(id.bstrVal) : CString();
  m_pnpDeviceId.Remove(u'\\');
  // Case-sensitive: a lower-case "scsi" prefix is not a SCSI device.
  m_onController = 0;
  if (m_pnpDeviceId.Left(4) == u"SCSI") m_onController = FoundAmong<CSCSIDevices>();
  if (m_onController == 0) m_onController = FoundAmong<CIDEDevices>();
  m_valid = 1;
}
