#include "security/object_security.h"

#include "security/acl_layout.h"
#include "security/captured_security.h"
#include "security/descriptor_layout.h"
#include "security/security_state.h"
#include "security/well_known_accounts.h"
#include "windows.h"

namespace emu::security {
namespace {

constexpr ACCESS_MASK genericRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;

ACCESS_MASK mapGeneric(ACCESS_MASK mask, const RightsMapping& mapping) {
  ACCESS_MASK mapped = mask & ~genericRights;
  if (mask & GENERIC_READ) mapped |= mapping.read;
  if (mask & GENERIC_WRITE) mapped |= mapping.write;
  if (mask & GENERIC_EXECUTE) mapped |= mapping.execute;
  if (mask & GENERIC_ALL) mapped |= mapping.all;
  return mapped;
}

// A DACL that cannot be read grants nothing rather than everything.
std::vector<ObjectSecurity::Ace> captureAces(const void* dacl) {
  std::vector<ObjectSecurity::Ace> aces;
  auto views = WalkAces(dacl);
  if (!views || !AclIsValid(dacl)) return aces;
  for (const auto& view : *views) {
    ObjectSecurity::Ace ace{view.type, view.flags, 0, std::nullopt};
    if (auto grant = ReadGrant(dacl, view)) {
      ace.mask = grant->mask;
      ace.sid = std::move(grant->sid);
    }
    aces.push_back(std::move(ace));
  }
  return aces;
}

const SidValue& wellKnownSid(WELL_KNOWN_SID_TYPE type) { return FindWellKnown(type)->sid; }

// What a token gives an object whose creator said nothing about its DACL.
void applyDefaultDacl(ObjectSecurity& security, const TokenIdentity& creator) {
  security.daclPresent = true;
  security.nullDacl = false;
  security.defaultDacl = true;
  security.aces.clear();
  const SidValue* holders[] = {&creator.user, &wellKnownSid(WinLocalSystemSid),
                               &wellKnownSid(WinBuiltinAdministratorsSid)};
  for (const SidValue* sid : holders)
    security.aces.push_back(ObjectSecurity::Ace{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, *sid});
}

}  // namespace

ObjectSecurityPtr CaptureDescriptor(const void* descriptor) {
  if (!descriptor) return nullptr;
  auto security = std::make_shared<ObjectSecurity>();
  auto parts = ReadDescriptor(descriptor);
  if (!parts) {
    // An unreadable descriptor keeps everyone out.
    security->daclPresent = true;
    return security;
  }
  if (parts->owner) security->owner = ReadSid(parts->owner);
  security->daclPresent = (parts->control & SE_DACL_PRESENT) != 0;
  security->nullDacl = security->daclPresent && !parts->dacl;
  if (security->daclPresent && parts->dacl) security->aces = captureAces(parts->dacl);
  return security;
}

ObjectSecurityPtr CaptureSecurity(const SECURITY_ATTRIBUTES* attributes) {
  auto captured = attributes ? CaptureDescriptor(attributes->lpSecurityDescriptor) : nullptr;
  if (captured && captured->daclPresent) return captured;
  auto security = captured ? std::make_shared<ObjectSecurity>(*captured) : std::make_shared<ObjectSecurity>();
  TokenIdentity creator = CurrentToken();
  if (!captured) security->owner = creator.user;
  applyDefaultDacl(*security, creator);
  return security;
}

DWORD CheckSecurityAttributes(const SECURITY_ATTRIBUTES* attributes) {
  if (!attributes || !attributes->lpSecurityDescriptor) return ERROR_SUCCESS;
  return IsValidSecurityDescriptor(attributes->lpSecurityDescriptor) ? ERROR_SUCCESS : ERROR_INVALID_SECURITY_DESCR;
}

bool InheritHandle(const SECURITY_ATTRIBUTES* attributes) { return attributes && attributes->bInheritHandle; }

bool AccessAllowed(const ObjectSecurityPtr& security, ACCESS_MASK desired, const RightsMapping& mapping) {
  if (!security || desired == 0) return false;
  if (!security->daclPresent || security->nullDacl) return true;
  bool maximum = (desired & MAXIMUM_ALLOWED) != 0;
  ACCESS_MASK wanted = mapGeneric(desired & ~static_cast<ACCESS_MASK>(MAXIMUM_ALLOWED), mapping);
  TokenIdentity token = CurrentToken();
  ACCESS_MASK granted = 0;
  ACCESS_MASK denied = 0;
  // The owner may always read and rewrite the DACL, whatever the DACL says.
  if (security->owner && token.Matches(*security->owner)) granted |= READ_CONTROL | WRITE_DAC;
  // In order of appearance: a right is settled by the first ACE that names it.
  for (const auto& ace : security->aces) {
    if (!ace.sid || (ace.flags & INHERIT_ONLY_ACE) || !token.Matches(*ace.sid)) continue;
    ACCESS_MASK mask = mapGeneric(ace.mask, mapping);
    if (ace.type == ACCESS_ALLOWED_ACE_TYPE) granted |= mask & ~denied;
    else if (ace.type == ACCESS_DENIED_ACE_TYPE) denied |= mask & ~granted;
  }
  if (maximum && granted == 0) return false;
  return (wanted & ~granted) == 0;
}

}  // namespace emu::security
