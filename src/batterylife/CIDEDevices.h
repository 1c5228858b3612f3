// The devices attached to IDE controllers ("Win32_IDEControllerDevice").
#pragma once
#include "batterylife/ControllerDevices.h"

struct IdeControllerKind {
  static constexpr LPCWSTR kAssociationClass = u"Win32_IDEControllerDevice";
};

using CIDEDevice = CControllerDevice<IdeControllerKind>;
using CIDEDevices = CControllerDevices<IdeControllerKind>;
