// Who the process runs as and which language the accounts are named in.
// Read by every access check, so readers share the lock.
#pragma once
#include <string>
#include <vector>

#include "emu/security.h"
#include "security/sid_value.h"

namespace emu::security {

struct TokenIdentity {
  SidValue user;
  std::u16string userName;
  std::u16string userDomain;
  std::vector<SidValue> groups;

  bool Matches(const SidValue& sid) const;
};

TokenIdentity CurrentToken();
AccountLanguage CurrentLanguage();

}  // namespace emu::security
