// Test face of the security area: who the process runs as, the language of
// the built-in account names, and a readable view of a kernel object's security.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "win_types.h"

namespace emu::security {

class ObjectSecurity;
using ObjectSecurityPtr = std::shared_ptr<const ObjectSecurity>;

// The language the built-in accounts and domains are named in ("Users" is
// "Benutzer" on a German system); their SIDs are the same in every language.
enum class AccountLanguage { English, German };
void SetAccountLanguage(AccountLanguage language);

// The process token. By default the user "User" (S-1-5-21-1000-1000-1000-1001)
// of the domain "NOTEBOOK", in Everyone, Users and Authenticated Users.
struct TokenAccount {
  std::string sid;  // "S-1-5-..."; an unparsable text throws std::invalid_argument
  std::u16string name;
  std::u16string domain;
};
void SetTokenUser(const TokenAccount& user);
// SID texts; the user is always matched besides these.
void SetTokenGroups(const std::vector<std::string>& groupSids);
// LocalSystem, in Everyone, Administrators and Authenticated Users.
void RunAsSystem();

struct AceDescription {
  BYTE type = 0;
  BYTE flags = 0;
  ACCESS_MASK mask = 0;
  std::string sid;
  bool operator==(const AceDescription&) const = default;
};

struct SecurityDescription {
  // The creator gave no DACL: the one listed in aces is its token's default.
  bool defaultSecurity = false;
  std::string owner;  // empty when the descriptor names none
  bool daclPresent = false;
  // Present but null: every access is allowed.
  bool nullDacl = false;
  std::vector<AceDescription> aces;
};
SecurityDescription Describe(const ObjectSecurityPtr& security);

// For messages: "O:S-1-5-18D:(A;;0x1f0003;;;SY)(A;;0x100002;;;WD)"; "D:NO_ACCESS_CONTROL"
// for a null DACL, "" for default security. Well-known SIDs take their two-letter names.
std::string FormatSddl(const ObjectSecurityPtr& security);

}  // namespace emu::security
