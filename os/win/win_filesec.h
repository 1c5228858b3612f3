// The security descriptors of files and folders on the emulated drive.
#pragma once
#include "win_security.h"
#include "win_types.h"

#define FILE_GENERIC_READ 0x00120089L
#define FILE_GENERIC_WRITE 0x00120116L
#define FILE_GENERIC_EXECUTE 0x001200A0L
#define FILE_ALL_ACCESS 0x001F01FFL

// Answers the requested parts as a self-relative descriptor. *lpnLengthNeeded
// always receives the size; a buffer below it fails with ERROR_INSUFFICIENT_BUFFER.
BOOL GetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION RequestedInformation,
                      PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength, LPDWORD lpnLengthNeeded);
// Replaces the named parts; the others stay. The SACL needs a privilege the process does not hold.
BOOL SetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION SecurityInformation,
                      PSECURITY_DESCRIPTOR pSecurityDescriptor);
