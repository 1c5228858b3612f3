// The process's console and the desktops of its window station.
#pragma once
#include "win_types.h"
#include "win_user.h"

struct COORD {
  SHORT X;
  SHORT Y;
};
static_assert(sizeof(COORD) == 4);

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

// FALSE with ERROR_ACCESS_DENIED when the process has a console already.
BOOL AllocConsole();
BOOL FreeConsole();
// The console's output handle for STD_OUTPUT_HANDLE and STD_ERROR_HANDLE;
// null without a console; INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER
// for any other number. Never closed by the caller.
HANDLE GetStdHandle(DWORD nStdHandle);
// Columns by rows, each 1 to 32766.
BOOL SetConsoleScreenBufferSize(HANDLE hConsoleOutput, COORD dwSize);
// One call's characters reach the console together.
BOOL WriteConsoleA(HANDLE hConsoleOutput, const void* lpBuffer, DWORD nNumberOfCharsToWrite,
                   LPDWORD lpNumberOfCharsWritten, LPVOID lpReserved);

// Desktops
#define DESKTOP_READOBJECTS 0x0001
#define DESKTOP_CREATEWINDOW 0x0002
#define DESKTOP_SWITCHDESKTOP 0x0100
#define DF_ALLOWOTHERACCOUNTHOOK 0x0001
#define UOI_FLAGS 1
#define UOI_NAME 2
#define UOI_TYPE 3

// Opens the desktop when one of that name exists already. Names are compared
// without regard to case; a backslash is not allowed in them.
HDESK CreateDesktopW(LPCWSTR lpszDesktop, LPCWSTR lpszDevice, DEVMODEW* pDevmode, DWORD dwFlags,
                     ACCESS_MASK dwDesiredAccess, LPSECURITY_ATTRIBUTES lpsa);
// FALSE with ERROR_BUSY for the handle GetThreadDesktop answers.
BOOL CloseDesktop(HDESK hDesktop);
// Every thread of the process runs on the desktop "Default".
HDESK GetThreadDesktop(DWORD dwThreadId);
// UOI_NAME and UOI_TYPE of a desktop: the text with its terminator. A buffer
// too small fails with ERROR_INSUFFICIENT_BUFFER and the size it needs.
BOOL GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength, LPDWORD lpnLengthNeeded);
