// The process token: a snapshot of who the process runs as, taken when the
// token is opened, as a Windows token does not follow later changes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/handle_table.h"
#include "security/security_state.h"
#include "windows.h"

namespace {

// The identity is set once and has no setter, so it is read without a lock, and pointers into it
// hold for as long as the token lives.
class Token : public emu::core::KernelObject {
 public:
  explicit Token(emu::security::TokenIdentity identity)
      : KernelObject(emu::core::ObjectKind::Other), identity_(std::move(identity)) {}
  const emu::security::TokenIdentity& identity() const { return identity_; }

 private:
  emu::security::TokenIdentity identity_;
};

constexpr DWORD groupAttributes = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;

// Replaces generic rights with the token's own, because GetTokenInformation tests for TOKEN_QUERY
// and knows nothing of generic bits. GENERIC_READ brings TOKEN_QUERY through TOKEN_READ;
// GENERIC_EXECUTE alone does not, so a handle opened with it cannot be queried. MAXIMUM_ALLOWED
// counts as full access.
ACCESS_MASK mapTokenAccess(ACCESS_MASK desired) {
  ACCESS_MASK mapped = desired & ~static_cast<ACCESS_MASK>(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE |
                                                           GENERIC_ALL | MAXIMUM_ALLOWED);
  if (desired & GENERIC_READ) mapped |= TOKEN_READ;
  if (desired & GENERIC_WRITE) mapped |= STANDARD_RIGHTS_WRITE | TOKEN_ADJUST_PRIVILEGES | TOKEN_ADJUST_GROUPS |
                                         TOKEN_ADJUST_DEFAULT;
  if (desired & GENERIC_EXECUTE) mapped |= STANDARD_RIGHTS_EXECUTE;
  if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) mapped |= TOKEN_ALL_ACCESS;
  return mapped;
}

// Records first, then the SIDs they point to, all in the caller's buffer:
// the SIDs' offsets, and the whole size as the last entry.
std::vector<size_t> layOut(size_t recordsSize, const std::vector<const emu::security::SidValue*>& sids) {
  std::vector<size_t> offsets;
  // Rounds the records up to a multiple of four so that the DWORDs in the SIDs keep their
  // alignment relative to the buffer. Records of 40 bytes followed by SIDs of 12 and 16 give the
  // offsets 40 and 52 and the total 68.
  size_t offset = (recordsSize + 3) & ~size_t{3};
  for (const auto* sid : sids) {
    offsets.push_back(offset);
    offset += sid->Length();
  }
  offsets.push_back(offset);
  return offsets;
}

// Goes through memcpy because the caller's buffer may have any alignment. The SID pointer is an
// absolute address within that buffer, so the result cannot be moved elsewhere byte by byte.
void writeSidAndAttributes(BYTE* at, PSID sid, DWORD attributes) {
  SID_AND_ATTRIBUTES entry{sid, attributes};
  std::memcpy(at, &entry, sizeof entry);
}

}  // namespace

BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
  // The current-process pseudo handle, or a process of the emulated machine:
  // every process runs as the same user.
  bool process = ProcessHandle == GetCurrentProcess() ||
                 emu::core::HandleTable::Instance().GetAs<emu::core::KernelObject>(
                     ProcessHandle, emu::core::ObjectKind::Process) != nullptr;
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!TokenHandle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each call takes a new snapshot, and the access is kept with the handle, not in the token.
  auto token = std::make_shared<Token>(emu::security::CurrentToken());
  *TokenHandle = emu::core::HandleTable::Instance().Add(token, mapTokenAccess(DesiredAccess));
  return TRUE;
}

BOOL GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass, LPVOID TokenInformation,
                         DWORD TokenInformationLength, PDWORD ReturnLength) {
  ACCESS_MASK access = 0;
  // The object kind is not enough to recognise a token, since Token is registered under the
  // general kind Other. The cast gives null both for an unknown handle and for an object of
  // another class.
  auto token = std::dynamic_pointer_cast<Token>(emu::core::HandleTable::Instance().Get(TokenHandle, &access));
  if (!token) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(access & TOKEN_QUERY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!ReturnLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto& identity = token->identity();
  // These point into the token's identity, which the local shared pointer keeps alive until the
  // end, even if the handle is closed meanwhile.
  std::vector<const emu::security::SidValue*> sids;
  size_t recordsSize;
  switch (TokenInformationClass) {
    case TokenUser:
      sids.push_back(&identity.user);
      recordsSize = sizeof(TOKEN_USER);
      break;
    case TokenGroups:
      for (const auto& group : identity.groups) sids.push_back(&group);
      // TOKEN_GROUPS declares an array of one entry, so an empty group list still takes the space
      // of one record.
      recordsSize = offsetof(TOKEN_GROUPS, Groups) + sizeof(SID_AND_ATTRIBUTES) * std::max<size_t>(sids.size(), 1);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // The last offset is the total size. It is reported before the buffer is tested, so a first call
  // with a null buffer learns how much to allocate.
  auto offsets = layOut(recordsSize, sids);
  size_t size = offsets.back();
  *ReturnLength = static_cast<DWORD>(size);
  if (!TokenInformation || TokenInformationLength < size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<BYTE*>(TokenInformation);
  // Clears the gaps no field covers, such as the padding between the group count and the array on
  // 64-bit, and the spare record when there are no groups.
  std::memset(out, 0, size);
  for (size_t i = 0; i < sids.size(); ++i) WriteSid(*sids[i], out + offsets[i]);
  if (TokenInformationClass == TokenUser) {
    // The user carries no attributes; the groups below are all reported as mandatory and enabled.
    writeSidAndAttributes(out, out + offsets[0], 0);
  } else {
    auto count = static_cast<DWORD>(sids.size());
    std::memcpy(out, &count, sizeof count);
    for (size_t i = 0; i < sids.size(); ++i)
      writeSidAndAttributes(out + offsetof(TOKEN_GROUPS, Groups) + i * sizeof(SID_AND_ATTRIBUTES),
                            out + offsets[i], groupAttributes);
  }
  return TRUE;
}
