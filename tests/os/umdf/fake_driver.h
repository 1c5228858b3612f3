// A driver built into the test: registered with the loader as a component
// with the three exports a driver module has, it records what the host does
// to it and lets each test decide how requests are handled.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "wudf.h"

namespace fake_driver {

inline constexpr char16_t kModulePath[] = u"C:\\Windows\\System32\\drivers\\UMDF\\FAKEDRV.dll";
inline constexpr CLSID kDriverClass{0x3C1B8F0E, 0x51A2, 0x4D0B, {0x9E, 0x11, 0x27, 0x61, 0xA4, 0x0C, 0x5D, 0x88}};
inline constexpr GUID kInterfaceClass{0x8E0A7C55, 0x2F14, 0x4B6D, {0xA1, 0x3E, 0x5C, 0x90, 0x0B, 0x7D, 0x22, 0x41}};

using IoControlHandler =
    std::function<void(IWDFIoQueue* queue, IWDFIoRequest* request, ULONG code, SIZE_T inSize, SIZE_T outSize)>;

struct Options {
  UMDF_VERSION_DATA version{1, 11};
  bool versionExport = true;
  HRESULT deviceAddResult = S_OK;  // answered after the device was created, when it is a failure
  IoControlHandler onIoControl;
};

// Registers the component and its file; the options stay in force until the next Install.
void Install(Options options);

// What happened to the driver, in order ("attach", "OnInitialize", ...,
// "queue callback destroyed", "detach").
std::vector<std::string> Events();

}  // namespace fake_driver
