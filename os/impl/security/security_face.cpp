// The readable views of captured security that the test face offers.
#include <cstdio>
#include <utility>

#include "emu/security.h"
#include "security/captured_security.h"
#include "security/well_known_accounts.h"

namespace emu::security {
namespace {

// Prefers the short SDDL name, so S-1-1-0 becomes WD, and falls back to the full S-1 text. A
// missing SID becomes an empty field.
std::string sddlSid(const std::optional<SidValue>& sid) {
  if (!sid) return "";
  if (const auto* known = FindWellKnown(*sid)) return std::string(known->sddl);
  return SidText(*sid);
}

// Joins the names in table order with no separator: 0x13 has the object, container and inherited
// bits and gives "OICIID". Bits the table does not know are left out.
std::string sddlFlags(BYTE flags) {
  static const std::pair<BYTE, const char*> names[] = {{OBJECT_INHERIT_ACE, "OI"}, {CONTAINER_INHERIT_ACE, "CI"},
                                                       {NO_PROPAGATE_INHERIT_ACE, "NP"}, {INHERIT_ONLY_ACE, "IO"},
                                                       {INHERITED_ACE, "ID"}};
  std::string text;
  for (const auto& [bit, name] : names)
    if (flags & bit) text += name;
  return text;
}

// The longest result, 0x and eight digits with the terminator, takes 11 of the 16 characters.
std::string hex(DWORD value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", value);
  return buffer;
}

}  // namespace

// A null security gives a default-constructed description. SIDs are turned into text, and an entry
// without one gets an empty string, so entries keep their number and order.
SecurityDescription Describe(const ObjectSecurityPtr& security) {
  SecurityDescription description;
  if (!security) return description;
  description.defaultSecurity = security->defaultDacl;
  if (security->owner) description.owner = SidText(*security->owner);
  description.daclPresent = security->daclPresent;
  description.nullDacl = security->nullDacl;
  for (const auto& ace : security->aces)
    description.aces.push_back({ace.type, ace.flags, ace.mask, ace.sid ? SidText(*ace.sid) : std::string()});
  return description;
}

// Builds the owner part and then the DACL part, each only if there is one. Owner Administrators
// with one entry allowing Everyone 0x1f01ff gives "O:BAD:(A;;0x1f01ff;;;WD)"; the empty fields
// between the semicolons are the flags and the two object GUIDs.
std::string FormatSddl(const ObjectSecurityPtr& security) {
  if (!security) return "";
  std::string text;
  if (security->owner) text += "O:" + sddlSid(security->owner);
  if (!security->daclPresent) return text;
  text += "D:";
  // A null DACL, which lets everyone in, must stay distinct from a present but empty one, which
  // lets nobody in and prints as a bare "D:".
  if (security->nullDacl) return text + "NO_ACCESS_CONTROL";
  for (const auto& ace : security->aces) {
    // Types other than allow and deny show as their number, so no entry is lost from the text.
    std::string type = ace.type == ACCESS_ALLOWED_ACE_TYPE  ? "A"
                       : ace.type == ACCESS_DENIED_ACE_TYPE ? "D"
                                                            : hex(ace.type);
    text += "(" + type + ";" + sddlFlags(ace.flags) + ";" + hex(ace.mask) + ";;;" + sddlSid(ace.sid) + ")";
  }
  return text;
}

}  // namespace emu::security
