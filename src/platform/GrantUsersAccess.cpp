#include "platform/GrantUsersAccess.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

bool UsersSid(Bytes& sid) {
  sid.assign(SECURITY_MAX_SID_SIZE, 0);
  DWORD size = SECURITY_MAX_SID_SIZE;
  if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid.data(), &size)) return false;
  sid.resize(size);
  return true;
}

bool ReadDacl(LPCWSTR folder, Bytes& descriptor) {
  DWORD needed = 0;
  if (!GetFileSecurityW(folder, DACL_SECURITY_INFORMATION, nullptr, 0, &needed) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return false;
  }
  if (needed == 0) return false;
  descriptor.assign(needed, 0);
  return GetFileSecurityW(folder, DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed) != FALSE;
}

// An access-allowed entry whose SID, lying wholly inside the entry, is the given one.
bool AllowsSid(const Bytes& ace, PSID sid) {
  ACE_HEADER header;
  std::memcpy(&header, ace.data(), sizeof(header));
  constexpr size_t sidStart = offsetof(ACCESS_ALLOWED_ACE, SidStart);
  if (header.AceType != ACCESS_ALLOWED_ACE_TYPE || ace.size() < sidStart + 8) return false;
  auto* aceSid = const_cast<BYTE*>(ace.data() + sidStart);
  return sidStart + 8 + 4u * aceSid[1] <= ace.size() && EqualSid(aceSid, sid);
}

// The old DACL's entries in order, those for the SID marked to inherit.
bool RewriteAcl(PACL oldAcl, PSID sid, Bytes& newAcl) {
  ACL_SIZE_INFORMATION sizes = {};
  if (!GetAclInformation(oldAcl, &sizes, sizeof(sizes), AclSizeInformation)) return false;
  const DWORD size = sizes.AclBytesInUse + 8 + GetLengthSid(sid);
  newAcl.assign(size, 0);
  auto* acl = reinterpret_cast<PACL>(newAcl.data());
  if (!InitializeAcl(acl, size, ACL_REVISION)) return false;
  for (DWORD i = 0; i < sizes.AceCount; ++i) {
    LPVOID found = nullptr;
    if (!GetAce(oldAcl, i, &found)) return false;
    ACE_HEADER header;
    std::memcpy(&header, found, sizeof(header));
    const auto* bytes = static_cast<const BYTE*>(found);
    Bytes ace(bytes, bytes + header.AceSize);
    if (AllowsSid(ace, sid)) {
      header.AceFlags |= CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE;
      std::memcpy(ace.data(), &header, sizeof(header));
    }
    if (!AddAce(acl, ACL_REVISION, MAXDWORD, ace.data(), static_cast<DWORD>(ace.size()))) return false;
  }
  return true;
}

}  // namespace

BOOL GrantUsersAccess(LPCWSTR folder) {
  Bytes users;
  Bytes descriptor;
  if (!UsersSid(users) || !ReadDacl(folder, descriptor)) return FALSE;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted) || !present || dacl == nullptr)
    return FALSE;
  Bytes newAcl;
  if (!RewriteAcl(dacl, users.data(), newAcl)) return FALSE;
  SECURITY_DESCRIPTOR updated;
  constexpr SECURITY_DESCRIPTOR_CONTROL autoInherit = SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED;
  if (!InitializeSecurityDescriptor(&updated, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&updated, TRUE, reinterpret_cast<PACL>(newAcl.data()), FALSE) ||
      !SetSecurityDescriptorControl(&updated, autoInherit, autoInherit) || !IsValidSecurityDescriptor(&updated)) {
    return FALSE;
  }
  return SetFileSecurityW(folder, DACL_SECURITY_INFORMATION, &updated);
}
