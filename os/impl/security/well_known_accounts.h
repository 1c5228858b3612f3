// The machine's built-in accounts: their SIDs, the well-known SID types that
// name them, their short SDDL names and their names in each system language.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "emu/security.h"
#include "security/sid_value.h"
#include "win_security.h"

namespace emu::security {

struct AccountNames {
  std::u16string_view name;
  std::u16string_view domain;
};

struct WellKnownAccount {
  WELL_KNOWN_SID_TYPE type;
  SidValue sid;
  std::string_view sddl;
  SID_NAME_USE use;
  AccountNames english;
  AccountNames german;

  const AccountNames& Names(AccountLanguage language) const {
    return language == AccountLanguage::German ? german : english;
  }
};

std::span<const WellKnownAccount> WellKnownAccounts();
const WellKnownAccount* FindWellKnown(WELL_KNOWN_SID_TYPE type);
const WellKnownAccount* FindWellKnown(const SidValue& sid);
const WellKnownAccount* FindWellKnownBySddl(std::u16string_view sddl);

}  // namespace emu::security
