// The SID calls. A PSID points at caller memory laid out as SID.
#include <cstdlib>
#include <cstring>

#include "security/sid_value.h"
#include "security/well_known_accounts.h"
#include "windows.h"

using emu::security::ReadSid;
using emu::security::SidValue;

// Packs the SID into memory of its own, which the caller gives back through FreeSid.
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                              DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2,
                              DWORD nSubAuthority3, DWORD nSubAuthority4, DWORD nSubAuthority5,
                              DWORD nSubAuthority6, DWORD nSubAuthority7, PSID* pSid) {
  if (!pIdentifierAuthority || !pSid || nSubAuthorityCount > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The count decides how many of these are used, from the first on; the rest are ignored. Count 2
  // with 32 and 544 gives a SID of 8 + 4 * 2 = 16 bytes.
  const DWORD all[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                        nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
  SidValue sid;
  std::memcpy(sid.authority.data(), pIdentifierAuthority->Value, 6);
  sid.subAuthorities.assign(all, all + nSubAuthorityCount);
  void* memory = std::malloc(sid.Length());
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  WriteSid(sid, memory);
  *pSid = memory;
  return TRUE;
}

// Pairs with the malloc in AllocateAndInitializeSid, so SIDs from LocalAlloc, as
// ConvertStringSidToSidW makes them, must not come here. Null is accepted, as free ignores it.
PVOID FreeSid(PSID pSid) {
  std::free(pSid);
  return nullptr;
}

// Writes just the 8-byte header. The sub-authorities keep whatever the buffer held until the
// caller fills them through GetSidSubAuthority, and the buffer needs 8 + 4 * count bytes for that.
BOOL InitializeSid(PSID Sid, PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount) {
  if (!Sid || !pIdentifierAuthority || nSubAuthorityCount > SID_MAX_SUB_AUTHORITIES) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* bytes = static_cast<BYTE*>(Sid);
  bytes[0] = SID_REVISION;
  bytes[1] = nSubAuthorityCount;
  std::memcpy(bytes + 2, pIdentifierAuthority->Value, 6);
  return TRUE;
}

// Like Windows, these three trust the caller's SID and check nothing.
PDWORD GetSidSubAuthority(PSID pSid, DWORD nSubAuthority) {
  // The header takes 8 bytes: revision, count and six of authority. Index 1 therefore lies at byte
  // 12.
  return reinterpret_cast<PDWORD>(static_cast<BYTE*>(pSid) + 8 + 4 * static_cast<size_t>(nSubAuthority));
}

UCHAR* GetSidSubAuthorityCount(PSID pSid) { return static_cast<BYTE*>(pSid) + 1; }

PSID_IDENTIFIER_AUTHORITY GetSidIdentifierAuthority(PSID pSid) {
  return reinterpret_cast<PSID_IDENTIFIER_AUTHORITY>(static_cast<BYTE*>(pSid) + 2);
}

// Relies on the count byte alone and checks neither revision nor range: a count of 2 gives 16.
// Only null is caught, with 0.
DWORD GetLengthSid(PSID pSid) {
  if (!pSid) return 0;
  return 8 + 4u * static_cast<const BYTE*>(pSid)[1];
}

BOOL IsValidSid(PSID pSid) {
  if (ReadSid(pSid)) return TRUE;
  SetLastError(ERROR_INVALID_SID);
  return FALSE;
}

// FALSE has two meanings, and the last error tells them apart: ERROR_INVALID_SID when either SID
// cannot be read, ERROR_SUCCESS when both are valid but differ.
BOOL EqualSid(PSID pSid1, PSID pSid2) {
  auto a = ReadSid(pSid1);
  auto b = ReadSid(pSid2);
  if (!a || !b) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  // A plain mismatch is no error.
  SetLastError(ERROR_SUCCESS);
  return *a == *b ? TRUE : FALSE;
}

// The source is read into a value before anything is written, so source and destination may
// overlap.
BOOL CopySid(DWORD nDestinationSidLength, PSID pDestinationSid, PSID pSourceSid) {
  auto sid = ReadSid(pSourceSid);
  if (!sid) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  // A null destination counts as a buffer that is too small, not as a bad parameter.
  if (nDestinationSidLength < sid->Length() || !pDestinationSid) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  WriteSid(*sid, pDestinationSid);
  return TRUE;
}

BOOL CreateWellKnownSid(WELL_KNOWN_SID_TYPE WellKnownSidType, PSID /*DomainSid: no domain-relative type is known*/,
                        PSID pSid, DWORD* cbSid) {
  const auto* account = emu::security::FindWellKnown(WellKnownSidType);
  if (!account || !cbSid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD needed = account->sid.Length();
  // Supports the usual two calls: the first, with a null or short buffer, fails but leaves the
  // needed size in *cbSid, such as 16 for the Administrators SID. The second then fits.
  if (*cbSid < needed || !pSid) {
    *cbSid = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  WriteSid(account->sid, pSid);
  *cbSid = needed;
  return TRUE;
}

// The string comes from LocalAlloc, and the caller releases it with LocalFree. *StringSid is
// written only on success.
BOOL ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid) {
  if (!StringSid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto sid = ReadSid(Sid);
  if (!sid) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  std::string text = SidText(*sid);
  auto* out = static_cast<LPWSTR>(LocalAlloc(LPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // SidText yields nothing but ASCII, so widening each character is exact.
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<WCHAR>(text[i]);
  out[text.size()] = 0;
  *StringSid = out;
  return TRUE;
}

BOOL ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid) {
  if (!StringSid || !Sid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string_view text(StringSid);
  std::optional<SidValue> sid;
  // Short names are tried first, so "BA" and "S-1-5-32-544" give the same SID. The two forms
  // cannot collide, as no name in the table starts with "S-".
  if (const auto* account = emu::security::FindWellKnownBySddl(text)) sid = account->sid;
  else sid = emu::security::ParseSidText(text);
  if (!sid) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  // LMEM_FIXED makes the returned handle the pointer itself. The memory needs no clearing because
  // WriteSid fills all Length() bytes. The caller frees it with LocalFree.
  void* out = LocalAlloc(LMEM_FIXED, sid->Length());
  if (!out) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  WriteSid(*sid, out);
  *Sid = out;
  return TRUE;
}
