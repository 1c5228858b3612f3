/*
 * Answers the battery calls of a simulated firmware library from one global array that tests edit
 * through Batteries. Install resets that array, registers the functions as exports and returns a
 * wrapper for them, so a test scripts its batteries after Install, or its values are lost. The
 * exports look at the array when they are called, so a later edit shows at the next call without
 * another install.
 */
#include "scripted_firmware.h"

#include <cstring>
#include <map>
#include <string>

#include "emu/loader.h"
#include "notebook/drive_files.h"

namespace scripted_firmware {
namespace {

std::array<Battery, 3> g_batteries;

Battery* Find(DWORD index) { return index == 1 || index == 2 ? &g_batteries[index] : nullptr; }

void PutDword(BYTE* record, size_t offset, DWORD value) { std::memcpy(record + offset, &value, sizeof(value)); }

DWORD IsInstalled(DWORD index) {
  const Battery* b = Find(index);
  return b != nullptr ? b->installed : 0;
}

DWORD GetStatusEx(DWORD index, BYTE* status, BYTE* extended) {
  const Battery* b = Find(index);
  if (b == nullptr) return 1;
  if (b->status != 0) return b->status;
  std::memcpy(status, b->record.Data(), battery::Status::kSize);
  std::memcpy(extended, b->extended.Data(), battery::Extended::kSize);
  return 0;
}

// The field is a template argument, so each capability gets a plain function of its own whose
// address can be exported.
template <DWORD Battery::*capable>
DWORD GetCapability(DWORD index, BYTE* record) {
  Battery* b = Find(index);
  if (b == nullptr) return 1;
  PutDword(record, 0, b->*capable);
  return 0;
}

DWORD GetInhibit(DWORD index, BYTE* record) {
  Battery* b = Find(index);
  if (b != nullptr) ++b->inhibitGets;
  return GetCapability<&Battery::inhibitCapable>(index, record);
}

DWORD GetDischarge(DWORD index, BYTE* record) {
  const DWORD status = GetCapability<&Battery::dischargeCapable>(index, record);
  // Status 0 means that Find accepted the index as 1 or 2, so the direct array access stays in
  // range.
  if (status == 0) PutDword(record, 12, g_batteries[index].dischargeState);
  return status;
}

DWORD NoCondition(DWORD, DWORD, char*) { return 0; }

template <class Fn>
void* Export(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

std::array<Battery, 3>& Batteries() { return g_batteries; }

std::unique_ptr<CZoltExtDllQkpwr> Install() {
  g_batteries = {};
  for (Battery& b : g_batteries) {
    b.record.SetDword<battery::Status::kRecordSize>(battery::Status::kSize);
    b.extended.SetDword<battery::Extended::kRecordSize>(battery::Extended::kSize);
  }
  emu::loader::Component component;
  component.match = std::u16string(kDir) + u"\\ZOXIF64V.Dll";
  component.exports = {
      {"SM_IsSmartBatteryInstalled", Export(&IsInstalled)},
      {"SM_GetSmartBatteryStatusEx", Export(&GetStatusEx)},
      {"SM_GetChargeStartCapacityThreshold", Export(&GetCapability<&Battery::startCapable>)},
      {"SM_GetChargeStopCapacityThreshold", Export(&GetCapability<&Battery::stopCapable>)},
      {"SM_GetInhibitChargeStatus", Export(&GetInhibit)},
      {"SM_GetDischargeStatus", Export(&GetDischarge)},
      {"SM_GetLastConditionData", Export(&NoCondition)},
  };
  // Has to come before the registration, which moves the component and its match string away.
  notebook::PutFile(component.match, "scripted firmware\n");
  emu::loader::RegisterComponent(std::move(component));
  return std::make_unique<CZoltExtDllQkpwr>(CString(kDir));
}

}  // namespace scripted_firmware
