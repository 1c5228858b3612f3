/*
 * Keeps the built-in accounts in one table and finds them by SID type, by SID or by short SDDL
 * name. The table is built on the first call, which the language makes thread-safe, and is
 * constant from then on, so lookups need no lock and the pointers they return stay valid for the
 * life of the process. Each lookup scans from the start and returns the first match, or null.
 */
#include "security/well_known_accounts.h"

#include <vector>

namespace emu::security {

// Type, SID and short name must each stay unique in the table, because a second entry with the
// same key would never be found. The names are views of string literals, so a new entry must not
// point at temporary text. Everyone and the creator owner have an empty domain.
std::span<const WellKnownAccount> WellKnownAccounts() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static const auto& accounts = *new const std::vector<WellKnownAccount>{
      {WinWorldSid, MakeSid(1, {SECURITY_WORLD_RID}), "WD", SidTypeWellKnownGroup, {u"Everyone", u""}, {u"Jeder", u""}},
      {WinCreatorOwnerSid, MakeSid(3, {SECURITY_CREATOR_OWNER_RID}), "CO", SidTypeWellKnownGroup,
       {u"CREATOR OWNER", u""}, {u"ERSTELLER-BESITZER", u""}},
      {WinLocalSystemSid, MakeSid(5, {SECURITY_LOCAL_SYSTEM_RID}), "SY", SidTypeWellKnownGroup,
       {u"SYSTEM", u"NT AUTHORITY"}, {u"SYSTEM", u"NT-AUTORIT\u00C4T"}},
      {WinLocalServiceSid, MakeSid(5, {SECURITY_LOCAL_SERVICE_RID}), "LS", SidTypeWellKnownGroup,
       {u"LOCAL SERVICE", u"NT AUTHORITY"}, {u"LOKALER DIENST", u"NT-AUTORIT\u00C4T"}},
      {WinNetworkServiceSid, MakeSid(5, {SECURITY_NETWORK_SERVICE_RID}), "NS", SidTypeWellKnownGroup,
       {u"NETWORK SERVICE", u"NT AUTHORITY"}, {u"NETZWERKDIENST", u"NT-AUTORIT\u00C4T"}},
      {WinAuthenticatedUserSid, MakeSid(5, {SECURITY_AUTHENTICATED_USER_RID}), "AU", SidTypeWellKnownGroup,
       {u"Authenticated Users", u"NT AUTHORITY"}, {u"Authentifizierte Benutzer", u"NT-AUTORIT\u00C4T"}},
      {WinBuiltinAdministratorsSid, MakeSid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}), "BA",
       SidTypeAlias, {u"Administrators", u"BUILTIN"}, {u"Administratoren", u"VORDEFINIERT"}},
      {WinBuiltinUsersSid, MakeSid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}), "BU", SidTypeAlias,
       {u"Users", u"BUILTIN"}, {u"Benutzer", u"VORDEFINIERT"}},
  };
  return accounts;
}

// A type outside the table gives null, which CreateWellKnownSid reports as an invalid parameter.
const WellKnownAccount* FindWellKnown(WELL_KNOWN_SID_TYPE type) {
  for (const auto& a : WellKnownAccounts())
    if (a.type == type) return &a;
  return nullptr;
}

// Compares the authority and all sub-authorities, so S-1-5-32 alone does not match S-1-5-32-544.
const WellKnownAccount* FindWellKnown(const SidValue& sid) {
  for (const auto& a : WellKnownAccounts())
    if (a.sid == sid) return &a;
  return nullptr;
}

// Case matters: "BA" is found, "ba" is not.
const WellKnownAccount* FindWellKnownBySddl(std::u16string_view sddl) {
  for (const auto& a : WellKnownAccounts()) {
    // Equal lengths are settled first, which keeps the index below within both strings.
    if (a.sddl.size() != sddl.size()) continue;
    bool same = true;
    // The two strings have different character types, so each table character is widened for the
    // comparison; the short names are ASCII.
    for (size_t i = 0; i < sddl.size(); ++i) same = same && sddl[i] == static_cast<char16_t>(a.sddl[i]);
    if (same) return &a;
  }
  return nullptr;
}

}  // namespace emu::security
