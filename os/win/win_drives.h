// The machine's logical drives: their root texts and kinds.
#pragma once
#include "win_types.h"

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// "C:\", "D:\", ... each with its terminator, then one more terminator. The
// result counts the characters written without the last terminator, or, when
// the buffer is too small, the characters needed with it (nothing written).
DWORD GetLogicalDriveStringsW(DWORD nBufferLength, LPWSTR lpBuffer);
// The kind of the drive of a root such as "D:\" (or "D:"); DRIVE_NO_ROOT_DIR
// for a letter with no drive.
UINT GetDriveTypeW(LPCWSTR lpRootPathName);
