// The system's software tracing: one provider, registered by the driver at
// process attach, through which the frame and the library write messages
// formatted at a level.
#pragma once
#include <string>
#include <string_view>

#include "windows.h"

// The control GUID of the driver's trace provider.
inline constexpr GUID GUID_ZOLT_TRACE_CONTROL{
    0x75DD0F71, 0xA0B4, 0x4685, {0xBF, 0xE5, 0x84, 0xBA, 0xFA, 0xC8, 0x82, 0x45}};

enum class DriverTraceLevel : UCHAR { Error = 2, Warning = 3, Information = 4, Verbose = 5 };

// Process attach and detach.
void DriverTraceInitialize();
void DriverTraceCleanup();

void DriverTraceWrite(DriverTraceLevel level, const std::u16string& message);

// Traces run inside exception handlers too, so a message that cannot be
// built (no memory) is dropped rather than thrown.
template <class... Args>
void DriverTrace(DriverTraceLevel level, std::u16string_view format, const Args&... args) noexcept {
  try {
    DriverTraceWrite(level, FormatText(format, args...));
  } catch (...) {
  }
}
