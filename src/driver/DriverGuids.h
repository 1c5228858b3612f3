// The driver's own identifiers.
#pragma once
#include "win_guid.h"

// The driver class the framework asks the module for.
inline constexpr CLSID CLSID_ZoltDriver{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
// The device interface class through which the product's client opens the device.
inline constexpr GUID GUID_DEVINTERFACE_ZOLT{
    0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};
