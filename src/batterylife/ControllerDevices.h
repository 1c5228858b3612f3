// The devices attached to one kind of disk controller, read from the WMI
// association class of that kind (Tag::kAssociationClass). CIDEDevices and
// CSCSIDevices are this list for the IDE and the SCSI controllers.
#pragma once
#include "afx.h"
#include "atl_comcli.h"
#include "batterylife/ConnectCimv2Services.h"

// One attached device: its path, the association's "Dependent" text with
// every backslash removed, and whether that text was read.
template <class Tag>
class CControllerDevice {
 public:
  CControllerDevice() = default;
  CControllerDevice(DWORD valid, CString path) : m_valid(valid), m_path(std::move(path)) {}
  virtual ~CControllerDevice() = default;
  CControllerDevice(const CControllerDevice&) = default;
  CControllerDevice& operator=(const CControllerDevice&) = default;

  DWORD IsValid() const { return m_valid; }
  CString GetDevicePath() const { return m_path; }

 private:
  DWORD m_valid = 0;
  CString m_path;
};

template <class Tag>
class CControllerDevices {
 public:
  using Row = CControllerDevice<Tag>;

  CControllerDevices() = default;
  virtual ~CControllerDevices() = default;
  CControllerDevices(const CControllerDevices&) = delete;
  CControllerDevices& operator=(const CControllerDevices&) = delete;

  // Refills the list in the order WMI delivers the associations; it stays
  // empty without a connection or an enumerator.
  void Enumerate();
  const CArray<Row, Row&>& GetList() const { return m_list; }

 private:
  CArray<Row, Row&> m_list;
};

template <class Tag>
void CControllerDevices<Tag>::Enumerate() {
  m_list.RemoveAll();
  ForEachCimv2Instance(Tag::kAssociationClass, [this](IWbemClassObject* object) {
    CComVariant dependent;
    Row row;
    if (SUCCEEDED(object->Get(u"Dependent", 0, &dependent, nullptr, nullptr))) {
      CString path;
      if (dependent.vt == VT_BSTR) path = CString(dependent.bstrVal);
      path.Remove(u'\\');
      row = Row(1, path);
    }
    m_list.Add(row);
  });
}
