// Reading an ACL the caller built: the header, and where each ACE starts.
// Everything is read with memcpy and bounded by the ACL's own size.
#pragma once
#include <optional>
#include <vector>

#include "security/sid_value.h"
#include "win_security.h"

namespace emu::security {

struct AceView {
  size_t offset;  // from the start of the ACL
  BYTE type;
  BYTE flags;
  WORD size;
};

ACL ReadAclHeader(const void* acl);
void WriteAclHeader(void* acl, const ACL& header);
// The ACEs in order; empty when a header or an ACE runs past AclSize or the revision is unknown.
std::optional<std::vector<AceView>> WalkAces(const void* acl);
// Where the next ACE would go.
size_t FirstFree(const std::vector<AceView>& aces);
// The mask and SID of an allow or deny ACE; empty for other types or a bad SID.
struct AceGrant {
  ACCESS_MASK mask;
  SidValue sid;
};
std::optional<AceGrant> ReadGrant(const void* acl, const AceView& ace);
// The full check IsValidAcl makes.
bool AclIsValid(const void* acl);

}  // namespace emu::security
