// GetFileSecurityW and SetFileSecurityW over the descriptors the store keeps.
// Like the rest of the drive, they check no access rights of the caller.
#include <cstring>

#include "files/drive_path.h"
#include "security/descriptor_layout.h"
#include "security/file_security_store.h"
#include "win_error.h"
#include "win_filesec.h"
#include "win_kernel.h"
#include "win_string.h"

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The store's key for an existing entry, or the error for the path.
DWORD existingEntry(LPCWSTR fileName, std::u16string& key) {
  if (!fileName) return ERROR_INVALID_PARAMETER;
  const auto path = emu::files_impl::Resolve(fileName);
  if (path.error) return path.error;
  if (!path.exists) return emu::files_impl::MissingError(path);
  key = ToUpper(path.full);
  return ERROR_SUCCESS;
}

}  // namespace

BOOL GetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION RequestedInformation,
                      PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength, LPDWORD lpnLengthNeeded) {
  if (!lpnLengthNeeded || (nLength && !pSecurityDescriptor)) return fail(ERROR_INVALID_PARAMETER);
  if (RequestedInformation & SACL_SECURITY_INFORMATION) return fail(ERROR_PRIVILEGE_NOT_HELD);
  std::u16string key;
  if (DWORD error = existingEntry(lpFileName, key)) return fail(error);
  const auto answer = emu::security::SelfRelative(emu::security::LoadFileDescriptor(key), RequestedInformation);
  *lpnLengthNeeded = static_cast<DWORD>(answer.size());
  if (nLength < answer.size()) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(pSecurityDescriptor, answer.data(), answer.size());
  return TRUE;
}

BOOL SetFileSecurityW(LPCWSTR lpFileName, SECURITY_INFORMATION SecurityInformation,
                      PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  if (SecurityInformation & SACL_SECURITY_INFORMATION) return fail(ERROR_PRIVILEGE_NOT_HELD);
  if (!IsValidSecurityDescriptor(pSecurityDescriptor)) return fail(ERROR_INVALID_SECURITY_DESCR);
  const auto parts = emu::security::ReadDescriptor(pSecurityDescriptor);
  if ((SecurityInformation & OWNER_SECURITY_INFORMATION) && !parts->owner)
    return fail(ERROR_INVALID_SECURITY_DESCR);
  std::u16string key;
  if (DWORD error = existingEntry(lpFileName, key)) return fail(error);
  emu::security::ApplyFileDescriptor(key, pSecurityDescriptor, SecurityInformation);
  return TRUE;
}
