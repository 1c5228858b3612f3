// The devices attached to SCSI controllers ("Win32_SCSIControllerDevice").
#pragma once
#include "batterylife/ControllerDevices.h"

struct ScsiControllerKind {
  static constexpr LPCWSTR kAssociationClass = u"Win32_SCSIControllerDevice";
};

using CSCSIDevice = CControllerDevice<ScsiControllerKind>;
using CSCSIDevices = CControllerDevices<ScsiControllerKind>;
