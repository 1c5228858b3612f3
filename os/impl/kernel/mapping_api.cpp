/*
 * Implements the file mapping calls of the process. Creating and opening go through the shared
 * named-object helpers, which also set the last error. MapViewOfFile checks the handle's rights,
 * the alignment and the range before it asks the view table for an address range, and
 * UnmapViewOfFile gives that range back by its base address.
 */
#include "kernel/mapping_object.h"
#include "kernel/named_create.h"
#include "kernel/view_table.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::core::ObjectKind;
using emu::kernel::MappingObject;

namespace {

// The same bits as in the section row of the rights table, compared with the access a handle was
// given.
constexpr ACCESS_MASK kMapWrite = 0x2;
constexpr ACCESS_MASK kMapRead = 0x4;
// Views start at multiples of the allocation granularity.
constexpr ULONGLONG kAllocationGranularity = 65536;

}  // namespace

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  // Only mappings backed by the paging file exist on this machine.
  if (hFile != INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The low byte holds the page protection and higher bits hold section flags: 0x08000004 is
  // accepted as PAGE_READWRITE.
  const DWORD page = flProtect & 0xFF;
  const ULONGLONG size = (static_cast<ULONGLONG>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
  if ((page != PAGE_READONLY && page != PAGE_READWRITE) || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // If the name is already in use by a mapping, the lambda does not run and the existing size and
  // protection stay.
  return emu::kernel::CreateForProcess(lpName, lpFileMappingAttributes, ObjectKind::FileMapping,
                                       [&] { return MappingObject::Create(size, flProtect); });
}

HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  return emu::kernel::OpenForProcess(lpName, dwDesiredAccess, ObjectKind::FileMapping);
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  ACCESS_MASK access = 0;
  auto mapping = emu::core::HandleTable::Instance().GetAs<MappingObject>(hFileMappingObject,
                                                                         ObjectKind::FileMapping, &access);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // FILE_MAP_ALL_ACCESS includes the write bit and so asks for a writable view. A request without
  // that bit gets a read view.
  const bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  const ACCESS_MASK needed = write ? kMapWrite : kMapRead;
  // A write view needs both a handle with the write right and a mapping created as writable.
  if ((access & needed) != needed || (write && !mapping->writable())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const ULONGLONG offset = (static_cast<ULONGLONG>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
  if (offset % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  // An offset at or past the end is refused first, which keeps the subtraction from wrapping and
  // the length below above zero.
  if (offset >= mapping->size() || dwNumberOfBytesToMap > mapping->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Zero bytes means up to the end: offset 65536 in a mapping of 100000 bytes gives 34464.
  const ULONGLONG length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size() - offset;
  void* view = emu::kernel::ViewTable::Instance().Map(mapping->memory(), write, offset, length);
  if (!view) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return view;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
  if (!emu::kernel::ViewTable::Instance().Unmap(lpBaseAddress)) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  return TRUE;
}
