// Software tracing: a provider registered by control GUID, enabled by a trace
// session at a level and flags, and messages written at a level.
#pragma once
#include "win_guid.h"
#include "win_types.h"

#define TRACE_LEVEL_NONE 0
#define TRACE_LEVEL_CRITICAL 1
#define TRACE_LEVEL_ERROR 2
#define TRACE_LEVEL_WARNING 3
#define TRACE_LEVEL_INFORMATION 4
#define TRACE_LEVEL_VERBOSE 5

using TRACEHANDLE = ULONGLONG;
using PTRACEHANDLE = TRACEHANDLE*;

// Called when a session enables or disables the provider (and at registration
// when one already has it enabled). The logger handle names the session.
using PTRACE_ENABLE_CALLBACK = void (*)(PVOID context, BOOLEAN enabled, UCHAR level, ULONG flags, TRACEHANDLE logger);

ULONG RegisterTraceProvider(REFGUID controlGuid, LPCWSTR applicationName, PTRACE_ENABLE_CALLBACK enableCallback,
                            PVOID context, TRACEHANDLE* provider);
ULONG UnregisterTraceProvider(TRACEHANDLE provider);
// Writes a message; ERROR_INVALID_HANDLE when the provider is not registered.
ULONG TraceMessageWrite(TRACEHANDLE provider, UCHAR level, ULONG flags, LPCWSTR text);
