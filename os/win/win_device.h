// Device control: control codes and DeviceIoControl on a handle that
// CreateFileW gave for "\\.\NAME".
#pragma once
#include "win_types.h"

struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

#define METHOD_BUFFERED 0
#define METHOD_IN_DIRECT 1
#define METHOD_OUT_DIRECT 2
#define METHOD_NEITHER 3
#define FILE_ANY_ACCESS 0
#define FILE_SPECIAL_ACCESS FILE_ANY_ACCESS
#define FILE_READ_ACCESS 0x0001
#define FILE_WRITE_ACCESS 0x0002
#define FILE_DEVICE_UNKNOWN 0x00000022
#define FILE_DEVICE_VIDEO 0x00000023

#define CTL_CODE(DeviceType, Function, Method, Access) \
  ((static_cast<DWORD>(DeviceType) << 16) | (static_cast<DWORD>(Access) << 14) | (static_cast<DWORD>(Function) << 2) | \
   static_cast<DWORD>(Method))
#define DEVICE_TYPE_FROM_CTL_CODE(ctrlCode) ((static_cast<DWORD>(ctrlCode) & 0xffff0000) >> 16)
#define METHOD_FROM_CTL_CODE(ctrlCode) (static_cast<DWORD>(ctrlCode) & 3)

#define FILE_DEVICE_CD_ROM 0x00000002
#define IOCTL_CDROM_BASE FILE_DEVICE_CD_ROM
// Input GET_CONFIGURATION_IOCTL_INPUT; output the configuration header (8
// bytes) and the features asked for, as the drive reports them (big-endian).
#define IOCTL_CDROM_GET_CONFIGURATION CTL_CODE(IOCTL_CDROM_BASE, 0x0016, METHOD_BUFFERED, FILE_READ_ACCESS)

enum FEATURE_NUMBER { FeatureProfileList = 0x0000, FeatureCore = 0x0001 };
#define SCSI_GET_CONFIGURATION_REQUEST_TYPE_ALL 0x0
#define SCSI_GET_CONFIGURATION_REQUEST_TYPE_CURRENT 0x1
#define SCSI_GET_CONFIGURATION_REQUEST_TYPE_ONE 0x2

struct GET_CONFIGURATION_IOCTL_INPUT {
  FEATURE_NUMBER Feature;
  ULONG RequestType;
  void* Reserved[2];
};
static_assert(sizeof(GET_CONFIGURATION_IOCTL_INPUT) == 8 + 2 * sizeof(void*));

#define IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS CTL_CODE(FILE_DEVICE_VIDEO, 0x125, METHOD_BUFFERED, FILE_ANY_ACCESS)

// Buffered exchange: the device sees a copy of the input and a zeroed output of
// nOutBufferSize bytes; only the bytes it reports come back into lpOutBuffer.
BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped);
