// The machine's optical drives as devices: the kind of each drive from the
// profiles it lists, and the removable CD-ROM device nodes (their instance
// ids, and their ejection).
#pragma once
#include "afx.h"

// Kinds, ORed into a mask by GetOpticalDriveKinds.
inline constexpr DWORD OPTICAL_DRIVE_KIND_ONE_FORMAT = 1;    // CD-ROM or DVD-ROM
inline constexpr DWORD OPTICAL_DRIVE_KIND_BOTH_FORMATS = 2;  // CD-ROM and DVD-ROM
inline constexpr DWORD OPTICAL_DRIVE_KIND_WRITER = 4;

DWORD GetOpticalDriveKinds();
// root as GetLogicalDriveStringsW lists it ("D:\"); 0 when the drive cannot
// be asked or lists none of the known profiles.
DWORD GetOpticalDriveKind(LPCWSTR root);
// FALSE at the first ejection that fails; TRUE otherwise, also with no device.
BOOL EjectRemovableOpticalDrives();
// Empties ids, then appends each removable CD-ROM node's instance id with its
// backslashes removed; a node whose id cannot be read is left out. Answers 1.
BOOL ListOpticalDriveInstanceIds(CStringArray& ids);
