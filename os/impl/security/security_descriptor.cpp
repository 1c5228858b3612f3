// The security-descriptor calls. Setters need the absolute form; getters and
// checks read both forms.
#include <cstring>

#include "security/acl_layout.h"
#include "security/descriptor_layout.h"
#include "windows.h"

using emu::security::ReadDescriptor;

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Loads an absolute descriptor for a change; the error when it cannot be changed.
DWORD loadForChange(PSECURITY_DESCRIPTOR pSd, SECURITY_DESCRIPTOR& sd) {
  // Null gets the bad-descriptor error here, before memcpy would read through it.
  if (!pSd) return ERROR_INVALID_SECURITY_DESCR;
  // The checks and the later change work on this local copy, so a descriptor that is turned down
  // keeps its bytes as they were.
  std::memcpy(&sd, pSd, sizeof sd);
  if (sd.Revision != SECURITY_DESCRIPTOR_REVISION) return ERROR_UNKNOWN_REVISION;
  // The self-relative form holds offsets where the absolute form holds pointers, so a pointer
  // written into it would be read back as nonsense.
  if (sd.Control & SE_SELF_RELATIVE) return ERROR_INVALID_SECURITY_DESCR;
  return ERROR_SUCCESS;
}

void setBit(SECURITY_DESCRIPTOR& sd, WORD bit, bool on) {
  sd.Control = static_cast<WORD>(on ? (sd.Control | bit) : (sd.Control & ~bit));
}

// Runs one edit as load, apply and write back. The edit sees only a descriptor that passed
// loadForChange, and the caller's memory is written once, at the end. The setters store the
// pointers they are given, so the SIDs and ACLs behind them must outlive the descriptor.
template <class Change>
BOOL change(PSECURITY_DESCRIPTOR pSd, Change apply) {
  SECURITY_DESCRIPTOR sd;
  // ERROR_SUCCESS is zero, so the branch is taken only for a real error.
  if (DWORD error = loadForChange(pSd, sd)) return fail(error);
  apply(sd);
  std::memcpy(pSd, &sd, sizeof sd);
  return TRUE;
}

// Serves both the owner and the group getter; the owner flag picks the SID and the matching
// defaulted bit. The SID is handed out as a pointer, not a copy. A descriptor without that SID is
// no error: the caller gets TRUE and a null pointer.
BOOL getSid(PSECURITY_DESCRIPTOR pSd, bool owner, PSID* pSid, LPBOOL defaulted) {
  auto parts = ReadDescriptor(pSd);
  if (!parts) return fail(ERROR_INVALID_SECURITY_DESCR);
  // Tested after the descriptor, so a bad descriptor decides the error when both are wrong.
  if (!pSid || !defaulted) return fail(ERROR_INVALID_PARAMETER);
  *pSid = const_cast<void*>(owner ? parts->owner : parts->group);
  *defaulted = (parts->control & (owner ? SE_OWNER_DEFAULTED : SE_GROUP_DEFAULTED)) ? TRUE : FALSE;
  return TRUE;
}

// Rounds up to a multiple of four. A SID with two sub-authorities takes 8 + 4 * 2 = 16 bytes and
// stays 16; a missing SID adds nothing.
DWORD alignedLength(const void* sid) { return sid ? (GetLengthSid(const_cast<void*>(sid)) + 3) & ~3u : 0; }

// Takes the size the ACL header declares, without walking the entries. A null ACL adds nothing.
DWORD aclLength(const void* acl) { return acl ? emu::security::ReadAclHeader(acl).AclSize : 0; }

}  // namespace

// Overwrites the caller's structure without reading it, so it may hold garbage before. The zeroed
// control word makes the result an absolute descriptor with no owner, no group and no ACL present,
// which is what the setters below need to start from.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD dwRevision) {
  if (!pSecurityDescriptor) return fail(ERROR_INVALID_PARAMETER);
  if (dwRevision != SECURITY_DESCRIPTOR_REVISION) return fail(ERROR_UNKNOWN_REVISION);
  SECURITY_DESCRIPTOR sd{};
  sd.Revision = SECURITY_DESCRIPTOR_REVISION;
  std::memcpy(pSecurityDescriptor, &sd, sizeof sd);
  return TRUE;
}

BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  auto parts = ReadDescriptor(pSecurityDescriptor);
  if (!parts) return fail(ERROR_INVALID_SECURITY_DESCR);
  // An absent owner or group is allowed; one that is there has to parse as a SID.
  bool valid = (!parts->owner || emu::security::ReadSid(parts->owner)) &&
               (!parts->group || emu::security::ReadSid(parts->group));
  // A set present bit with a null pointer is a null DACL, which is a legal state, so only a real
  // ACL is examined. Without the present bit the pointer is ignored.
  if (parts->control & SE_DACL_PRESENT && parts->dacl) valid = valid && emu::security::AclIsValid(parts->dacl);
  if (parts->control & SE_SACL_PRESENT && parts->sacl) valid = valid && emu::security::AclIsValid(parts->sacl);
  return valid ? TRUE : fail(ERROR_INVALID_SECURITY_DESCR);
}

// Adds up the header of the form at hand, both SIDs and the ACLs marked present. A self-relative
// descriptor with owner S-1-5-18 (12 bytes), group S-1-5-32-544 (16 bytes) and no ACLs gives 20 +
// 12 + 16 = 48. An unreadable descriptor gives 0, and this function sets no last error for it.
DWORD GetSecurityDescriptorLength(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  auto parts = ReadDescriptor(pSecurityDescriptor);
  if (!parts) return 0;
  DWORD length = (parts->control & SE_SELF_RELATIVE) ? sizeof(SECURITY_DESCRIPTOR_RELATIVE)
                                                      : sizeof(SECURITY_DESCRIPTOR);
  length += alignedLength(parts->owner) + alignedLength(parts->group);
  if (parts->control & SE_DACL_PRESENT) length += aclLength(parts->dacl);
  if (parts->control & SE_SACL_PRESENT) length += aclLength(parts->sacl);
  return length;
}

BOOL GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSECURITY_DESCRIPTOR_CONTROL pControl,
                                  LPDWORD lpdwRevision) {
  if (!pSecurityDescriptor || !pControl || !lpdwRevision) return fail(ERROR_INVALID_PARAMETER);
  // The revision at byte 0 and the control word at byte 2 sit in the same place in both forms, so
  // there is no need to tell them apart.
  const auto* bytes = static_cast<const BYTE*>(pSecurityDescriptor);
  *lpdwRevision = bytes[0];
  std::memcpy(pControl, bytes + 2, sizeof *pControl);
  return TRUE;
}

BOOL SetSecurityDescriptorControl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                  SECURITY_DESCRIPTOR_CONTROL ControlBitsOfInterest,
                                  SECURITY_DESCRIPTOR_CONTROL ControlBitsToSet) {
  // Only the inheritance bits may be changed here. The present and defaulted bits belong to the
  // setters that also store the pointers, and flipping SE_SELF_RELATIVE would change how those
  // pointers are read.
  constexpr WORD settable = SE_DACL_AUTO_INHERIT_REQ | SE_SACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED |
                            SE_SACL_AUTO_INHERITED | SE_DACL_PROTECTED | SE_SACL_PROTECTED;
  if ((ControlBitsOfInterest | ControlBitsToSet) & ~settable) return fail(ERROR_INVALID_PARAMETER);
  return change(pSecurityDescriptor, [&](SECURITY_DESCRIPTOR& sd) {
    // Bits outside the mask of interest keep their value, even when ControlBitsToSet names them.
    // With control 0x1004, interest 0x1000 and nothing to set, the result is 0x0004: protection
    // goes, the present bit stays.
    sd.Control = static_cast<WORD>((sd.Control & ~ControlBitsOfInterest) | (ControlBitsToSet & ControlBitsOfInterest));
  });
}

// Keeps the flags and the pointer in step: when bDaclPresent is FALSE, the defaulted bit and the
// pointer are cleared whatever was passed for them. TRUE with a null pDacl stores a null DACL,
// which is not the same as having none.
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, BOOL bDaclPresent, PACL pDacl,
                               BOOL bDaclDefaulted) {
  return change(pSecurityDescriptor, [&](SECURITY_DESCRIPTOR& sd) {
    setBit(sd, SE_DACL_PRESENT, bDaclPresent);
    setBit(sd, SE_DACL_DEFAULTED, bDaclPresent && bDaclDefaulted);
    sd.Dacl = bDaclPresent ? pDacl : nullptr;
  });
}

BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, LPBOOL lpbDaclPresent, PACL* pDacl,
                               LPBOOL lpbDaclDefaulted) {
  auto parts = ReadDescriptor(pSecurityDescriptor);
  if (!parts) return fail(ERROR_INVALID_SECURITY_DESCR);
  // All three pointers are required, even though two of them stay unwritten when no DACL is
  // present.
  if (!lpbDaclPresent || !pDacl || !lpbDaclDefaulted) return fail(ERROR_INVALID_PARAMETER);
  *lpbDaclPresent = (parts->control & SE_DACL_PRESENT) ? TRUE : FALSE;
  // Like Windows, the DACL and its defaulted flag are only reported when one is present.
  if (*lpbDaclPresent) {
    *pDacl = static_cast<PACL>(const_cast<void*>(parts->dacl));
    *lpbDaclDefaulted = (parts->control & SE_DACL_DEFAULTED) ? TRUE : FALSE;
  }
  return TRUE;
}

// Stores the pointer without looking at the SID; IsValidSecurityDescriptor is where its content
// gets checked. Null takes the owner out again.
BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID pOwner, BOOL bOwnerDefaulted) {
  return change(pSecurityDescriptor, [&](SECURITY_DESCRIPTOR& sd) {
    sd.Owner = pOwner;
    setBit(sd, SE_OWNER_DEFAULTED, bOwnerDefaulted);
  });
}

BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pOwner, LPBOOL lpbOwnerDefaulted) {
  return getSid(pSecurityDescriptor, true, pOwner, lpbOwnerDefaulted);
}

BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID pGroup, BOOL bGroupDefaulted) {
  return change(pSecurityDescriptor, [&](SECURITY_DESCRIPTOR& sd) {
    sd.Group = pGroup;
    setBit(sd, SE_GROUP_DEFAULTED, bGroupDefaulted);
  });
}

BOOL GetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pGroup, LPBOOL lpbGroupDefaulted) {
  return getSid(pSecurityDescriptor, false, pGroup, lpbGroupDefaulted);
}
