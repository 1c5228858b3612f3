#include "platform/Trace.h"

#include <atomic>


namespace {

constexpr WCHAR kTraceApplicationName[] = u"Microsoft\\UMDF\\ZTVUDDRV V1.0";
// The driver writes all its messages under one flag.
constexpr ULONG kTraceFlagDriver = 0x1;

// What the enabling session asked for, as the provider's callback reported it.
struct TraceSession {
  std::atomic<TRACEHANDLE> logger{0};
  std::atomic<UCHAR> level{TRACE_LEVEL_NONE};
  std::atomic<ULONG> flags{0};
};

std::atomic<TRACEHANDLE> g_provider{0};
TraceSession g_session;

void OnTraceEnable(PVOID /*context*/, BOOLEAN enabled, UCHAR level, ULONG flags, TRACEHANDLE logger) {
  g_session.logger = enabled ? logger : 0;
  g_session.level = enabled ? level : static_cast<UCHAR>(TRACE_LEVEL_NONE);
  g_session.flags = enabled ? flags : 0;
}

}  // namespace

void DriverTraceInitialize() {
  TRACEHANDLE provider = 0;
  if (RegisterTraceProvider(GUID_ZOLT_TRACE_CONTROL, kTraceApplicationName, &OnTraceEnable, nullptr, &provider) ==
      ERROR_SUCCESS) {
    g_provider = provider;
  }
}

void DriverTraceCleanup() {
  const TRACEHANDLE provider = g_provider.exchange(0);
  if (provider != 0) UnregisterTraceProvider(provider);
}

void DriverTraceWrite(DriverTraceLevel level, const std::u16string& message) {
  const TRACEHANDLE provider = g_provider;
  // The platform keeps every message and leaves the filtering to the session.
  if (provider != 0) TraceMessageWrite(provider, static_cast<UCHAR>(level), kTraceFlagDriver, message.c_str());
}
