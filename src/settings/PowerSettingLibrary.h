// "POWRPROF.DLL" held for the duration of one call of a setting or an item:
// loaded by name from the system directory, each export looked up by name.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"
#include "platform/CZoltExtDll.h"
#include "win_powrprof.h"

class PowerSettingLibrary : public CZoltExtDll {
 public:
  // The size of every name, unit and possible-value buffer handed to the library.
  static constexpr DWORD kBufferBytes = 1024;

  PowerSettingLibrary();

  // The export's own code, or GetLastError when the export is missing. Call
  // only when the library is loaded.
  template <class Fn, class... Args>
  DWORD Call(LPCSTR exportName, Args... args) const {
    const Fn fn = FindExportAs<Fn>(exportName);
    return fn != nullptr ? fn(args...) : GetLastError();
  }

  // A text the library wrote into a buffer of kBufferBytes: up to its first
  // NUL, never past the bytes it reported nor past the buffer.
  static CString TextOf(const UCHAR* buffer, DWORD bytes);
};

// The pointer a GUID is handed on as: null for the no-GUID marker.
const GUID* PowerGuidArg(const CGuid& guid);
// A value-index write that the policy refuses (1260) still counts as done.
BOOL IsValueIndexWritten(DWORD code);

// Whether a setting can be shown: not hidden by its attributes, and its
// friendly name reads. TRUE without the library.
BOOL IsSettingShown(const CGuid& subgroup, const CGuid& setting);
// Whether the caller may change the setting's AC or DC value. TRUE without the library.
BOOL CheckSettingAccess(POWER_DATA_ACCESSOR access, const CGuid& setting);
