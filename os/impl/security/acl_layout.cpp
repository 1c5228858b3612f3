#include "security/acl_layout.h"

#include <cstring>

namespace emu::security {

ACL ReadAclHeader(const void* acl) {
  ACL header;
  std::memcpy(&header, acl, sizeof header);
  return header;
}

void WriteAclHeader(void* acl, const ACL& header) { std::memcpy(acl, &header, sizeof header); }

std::optional<std::vector<AceView>> WalkAces(const void* acl) {
  if (!acl) return std::nullopt;
  ACL header = ReadAclHeader(acl);
  if (header.AclRevision < MIN_ACL_REVISION || header.AclRevision > MAX_ACL_REVISION ||
      header.AclSize < sizeof(ACL))
    return std::nullopt;
  const auto* bytes = static_cast<const BYTE*>(acl);
  std::vector<AceView> aces;
  size_t offset = sizeof(ACL);
  for (WORD i = 0; i < header.AceCount; ++i) {
    if (offset + sizeof(ACE_HEADER) > header.AclSize) return std::nullopt;
    ACE_HEADER ace;
    std::memcpy(&ace, bytes + offset, sizeof ace);
    if (ace.AceSize < sizeof(ACE_HEADER) || offset + ace.AceSize > header.AclSize) return std::nullopt;
    aces.push_back({offset, ace.AceType, ace.AceFlags, ace.AceSize});
    offset += ace.AceSize;
  }
  return aces;
}

size_t FirstFree(const std::vector<AceView>& aces) {
  return aces.empty() ? sizeof(ACL) : aces.back().offset + aces.back().size;
}

std::optional<AceGrant> ReadGrant(const void* acl, const AceView& ace) {
  if (ace.type != ACCESS_ALLOWED_ACE_TYPE && ace.type != ACCESS_DENIED_ACE_TYPE) return std::nullopt;
  constexpr size_t sidStart = offsetof(ACCESS_ALLOWED_ACE, SidStart);
  if (ace.size < sidStart) return std::nullopt;
  const auto* bytes = static_cast<const BYTE*>(acl) + ace.offset;
  auto sid = ReadSid(bytes + sidStart, ace.size - sidStart);
  if (!sid) return std::nullopt;
  AceGrant grant{0, std::move(*sid)};
  std::memcpy(&grant.mask, bytes + offsetof(ACCESS_ALLOWED_ACE, Mask), sizeof grant.mask);
  return grant;
}

bool AclIsValid(const void* acl) {
  auto aces = WalkAces(acl);
  if (!aces || ReadAclHeader(acl).AclSize % 4) return false;
  for (const auto& ace : *aces) {
    if (ace.size % 4) return false;
    bool grant = ace.type == ACCESS_ALLOWED_ACE_TYPE || ace.type == ACCESS_DENIED_ACE_TYPE;
    if (grant && !ReadGrant(acl, ace)) return false;
  }
  return true;
}

}  // namespace emu::security
