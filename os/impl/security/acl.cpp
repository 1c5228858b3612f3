// The ACL calls. ACLs are caller memory; every change stays inside AclSize.
#include <algorithm>
#include <cstring>

#include "security/acl_layout.h"
#include "windows.h"

using emu::security::AceView;
using emu::security::ReadAclHeader;
using emu::security::WalkAces;
using emu::security::WriteAclHeader;

namespace {

bool knownRevision(DWORD revision) { return revision >= MIN_ACL_REVISION && revision <= MAX_ACL_REVISION; }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

void countAdded(void* acl, DWORD aceRevision, WORD added) {
  ACL header = ReadAclHeader(acl);
  header.AceCount = static_cast<WORD>(header.AceCount + added);
  header.AclRevision = static_cast<BYTE>(std::max<DWORD>(header.AclRevision, aceRevision));
  WriteAclHeader(acl, header);
}

BOOL addGrant(PACL acl, DWORD aceRevision, BYTE type, DWORD flags, ACCESS_MASK mask, PSID pSid) {
  auto aces = WalkAces(acl);
  if (!aces) return fail(ERROR_INVALID_ACL);
  auto sid = emu::security::ReadSid(pSid);
  if (!sid) return fail(ERROR_INVALID_SID);
  if (!knownRevision(aceRevision)) return fail(ERROR_REVISION_MISMATCH);
  if (flags & ~static_cast<DWORD>(VALID_INHERIT_FLAGS)) return fail(ERROR_INVALID_PARAMETER);
  size_t at = emu::security::FirstFree(*aces);
  size_t size = offsetof(ACCESS_ALLOWED_ACE, SidStart) + sid->Length();
  if (at + size > ReadAclHeader(acl).AclSize) return fail(ERROR_ALLOTTED_SPACE_EXCEEDED);
  auto* bytes = reinterpret_cast<BYTE*>(acl) + at;
  ACE_HEADER header{type, static_cast<BYTE>(flags), static_cast<WORD>(size)};
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + offsetof(ACCESS_ALLOWED_ACE, Mask), &mask, sizeof mask);
  WriteSid(*sid, bytes + offsetof(ACCESS_ALLOWED_ACE, SidStart));
  countAdded(acl, aceRevision, 1);
  return TRUE;
}

// The number of ACEs in a caller's list of ACEs; empty when the list is malformed.
std::optional<WORD> countAceList(const BYTE* list, DWORD length) {
  WORD count = 0;
  for (DWORD offset = 0; offset < length; ++count) {
    if (length - offset < sizeof(ACE_HEADER) || count == 0xFFFF) return std::nullopt;
    ACE_HEADER ace;
    std::memcpy(&ace, list + offset, sizeof ace);
    if (ace.AceSize < sizeof(ACE_HEADER) || ace.AceSize > length - offset) return std::nullopt;
    offset += ace.AceSize;
  }
  return count;
}

}  // namespace

BOOL InitializeAcl(PACL pAcl, DWORD nAclLength, DWORD dwAclRevision) {
  if (nAclLength < sizeof(ACL)) return fail(ERROR_INSUFFICIENT_BUFFER);
  if (!pAcl || !knownRevision(dwAclRevision) || nAclLength > 0xFFFF) return fail(ERROR_INVALID_PARAMETER);
  // ACEs are DWORD-aligned, so a ragged tail could never hold one.
  WriteAclHeader(pAcl, {static_cast<BYTE>(dwAclRevision), 0, static_cast<WORD>(nAclLength & ~3u), 0, 0});
  return TRUE;
}

BOOL IsValidAcl(PACL pAcl) { return emu::security::AclIsValid(pAcl) ? TRUE : fail(ERROR_INVALID_ACL); }

BOOL AddAccessAllowedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return addGrant(pAcl, dwAceRevision, ACCESS_ALLOWED_ACE_TYPE, 0, AccessMask, pSid);
}

BOOL AddAccessAllowedAceEx(PACL pAcl, DWORD dwAceRevision, DWORD AceFlags, DWORD AccessMask, PSID pSid) {
  return addGrant(pAcl, dwAceRevision, ACCESS_ALLOWED_ACE_TYPE, AceFlags, AccessMask, pSid);
}

BOOL AddAccessDeniedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return addGrant(pAcl, dwAceRevision, ACCESS_DENIED_ACE_TYPE, 0, AccessMask, pSid);
}

BOOL AddAccessDeniedAceEx(PACL pAcl, DWORD dwAceRevision, DWORD AceFlags, DWORD AccessMask, PSID pSid) {
  return addGrant(pAcl, dwAceRevision, ACCESS_DENIED_ACE_TYPE, AceFlags, AccessMask, pSid);
}

BOOL AddAce(PACL pAcl, DWORD dwAceRevision, DWORD dwStartingAceIndex, LPVOID pAceList, DWORD nAceListLength) {
  auto aces = WalkAces(pAcl);
  if (!aces) return fail(ERROR_INVALID_ACL);
  if (!knownRevision(dwAceRevision)) return fail(ERROR_REVISION_MISMATCH);
  const auto* list = static_cast<const BYTE*>(pAceList);
  auto added = list ? countAceList(list, nAceListLength) : std::nullopt;
  if (!added || aces->size() + *added > 0xFFFF) return fail(ERROR_INVALID_PARAMETER);
  size_t end = emu::security::FirstFree(*aces);
  if (end + nAceListLength > ReadAclHeader(pAcl).AclSize) return fail(ERROR_ALLOTTED_SPACE_EXCEEDED);
  size_t at = dwStartingAceIndex < aces->size() ? (*aces)[dwStartingAceIndex].offset : end;
  auto* bytes = reinterpret_cast<BYTE*>(pAcl);
  std::memmove(bytes + at + nAceListLength, bytes + at, end - at);
  std::memcpy(bytes + at, list, nAceListLength);
  countAdded(pAcl, dwAceRevision, *added);
  return TRUE;
}

BOOL GetAce(PACL pAcl, DWORD dwAceIndex, LPVOID* pAce) {
  auto aces = WalkAces(pAcl);
  if (!aces) return fail(ERROR_INVALID_ACL);
  if (dwAceIndex >= aces->size() || !pAce) return fail(ERROR_INVALID_PARAMETER);
  *pAce = reinterpret_cast<BYTE*>(pAcl) + (*aces)[dwAceIndex].offset;
  return TRUE;
}

BOOL DeleteAce(PACL pAcl, DWORD dwAceIndex) {
  auto aces = WalkAces(pAcl);
  if (!aces) return fail(ERROR_INVALID_ACL);
  if (dwAceIndex >= aces->size()) return fail(ERROR_INVALID_PARAMETER);
  const AceView& gone = (*aces)[dwAceIndex];
  size_t end = emu::security::FirstFree(*aces);
  auto* bytes = reinterpret_cast<BYTE*>(pAcl);
  std::memmove(bytes + gone.offset, bytes + gone.offset + gone.size, end - gone.offset - gone.size);
  ACL header = ReadAclHeader(pAcl);
  --header.AceCount;
  WriteAclHeader(pAcl, header);
  return TRUE;
}

BOOL GetAclInformation(PACL pAcl, LPVOID pAclInformation, DWORD nAclInformationLength,
                       ACL_INFORMATION_CLASS dwAclInformationClass) {
  auto aces = WalkAces(pAcl);
  if (!aces) return fail(ERROR_INVALID_ACL);
  ACL header = ReadAclHeader(pAcl);
  switch (dwAclInformationClass) {
    case AclRevisionInformation: {
      if (nAclInformationLength < sizeof(ACL_REVISION_INFORMATION) || !pAclInformation)
        return fail(ERROR_INSUFFICIENT_BUFFER);
      ACL_REVISION_INFORMATION info{header.AclRevision};
      std::memcpy(pAclInformation, &info, sizeof info);
      return TRUE;
    }
    case AclSizeInformation: {
      if (nAclInformationLength < sizeof(ACL_SIZE_INFORMATION) || !pAclInformation)
        return fail(ERROR_INSUFFICIENT_BUFFER);
      auto inUse = static_cast<DWORD>(emu::security::FirstFree(*aces));
      ACL_SIZE_INFORMATION info{header.AceCount, inUse, header.AclSize - inUse};
      std::memcpy(pAclInformation, &info, sizeof info);
      return TRUE;
    }
  }
  return fail(ERROR_INVALID_PARAMETER);
}
