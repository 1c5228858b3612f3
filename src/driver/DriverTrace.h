// The driver's software tracing: one provider, registered at process attach,
// and messages formatted at a level.
#pragma once
#include <string>
#include <string_view>

#include "windows.h"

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
