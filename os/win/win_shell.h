// Shell folders of the emulated machine, and creating a folder path.
#pragma once
#include "win_types.h"

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// pszPath holds MAX_PATH characters. With fCreate (or CSIDL_FLAG_CREATE) a
// missing folder is created with its parents.
BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate);
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
// Creates a full path with every missing parent: ERROR_SUCCESS, ERROR_ALREADY_EXISTS
// for a folder that exists, ERROR_FILE_EXISTS when a file has the name,
// ERROR_BAD_PATHNAME for a relative path, or the error of the failing step.
int SHCreateDirectory(HWND hwnd, LPCWSTR pszPath);
BOOL PathFileExistsW(LPCWSTR pszPath);
