/*
 * Holds the identity the process runs as and the language of its account names, both in one state
 * behind a reader-writer lock. The getters return copies made under the shared lock, so a caller
 * can go on using one consistent identity while another thread changes it. The setters for SIDs
 * parse their text before they take the exclusive lock, so bad input throws and leaves the state
 * as it was. An area registered at load puts the defaults back on reset.
 */
#include "security/security_state.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "emu/machine.h"
#include "security/well_known_accounts.h"

namespace emu::security {
namespace {

// Only for types in the built-in account table: the lookup result is used without a null test.
SidValue wellKnown(WELL_KNOWN_SID_TYPE type) { return FindWellKnown(type)->sid; }

TokenIdentity defaultToken() {
  return {MakeSid(5, {SECURITY_NT_NON_UNIQUE, 1000, 1000, 1000, 1001}),
          u"User",
          u"NOTEBOOK",
          {wellKnown(WinWorldSid), wellKnown(WinBuiltinUsersSid), wellKnown(WinAuthenticatedUserSid)}};
}

// CurrentToken and CurrentLanguage lock separately, so a change by another thread can fall between
// two such calls.
struct State {
  std::shared_mutex lock;
  TokenIdentity token = defaultToken();
  AccountLanguage language = AccountLanguage::English;
};

State& state() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static State& s = *new State;
  return s;
}

// Widens the text byte by byte, which is enough because a valid SID text is plain ASCII. Anything
// ParseSidText turns down becomes an exception.
SidValue parseOrThrow(const std::string& text) {
  auto sid = ParseSidText(std::u16string(text.begin(), text.end()));
  if (!sid) throw std::invalid_argument("not a SID: " + text);
  return *sid;
}

// The initializer does the work as the module loads; the value only gives it something to hang on.
// Reset assigns the fields one by one because the lock lives in the same State and is held
// meanwhile.
[[maybe_unused]] const bool registered = [] {
  RegisterArea({"security", 5,
                [] {
                  auto& s = state();
                  std::unique_lock g(s.lock);
                  s.token = defaultToken();
                  s.language = AccountLanguage::English;
                },
                {}, {}});
  return true;
}();

}  // namespace

// True for the user itself or any of its groups.
bool TokenIdentity::Matches(const SidValue& sid) const {
  return sid == user || std::find(groups.begin(), groups.end(), sid) != groups.end();
}

TokenIdentity CurrentToken() {
  auto& s = state();
  std::shared_lock g(s.lock);
  return s.token;
}

AccountLanguage CurrentLanguage() {
  auto& s = state();
  std::shared_lock g(s.lock);
  return s.language;
}

void SetAccountLanguage(AccountLanguage language) {
  auto& s = state();
  std::unique_lock g(s.lock);
  s.language = language;
}

// Replaces the user's SID and names but leaves the groups, so a full change of identity also needs
// SetTokenGroups.
void SetTokenUser(const TokenAccount& user) {
  SidValue sid = parseOrThrow(user.sid);
  auto& s = state();
  std::unique_lock g(s.lock);
  s.token.user = sid;
  s.token.userName = user.name;
  s.token.userDomain = user.domain;
}

// Replaces the whole list; an empty one leaves a user without groups. One bad SID throws before
// the old list is touched.
void SetTokenGroups(const std::vector<std::string>& groupSids) {
  std::vector<SidValue> groups;
  for (const auto& text : groupSids) groups.push_back(parseOrThrow(text));
  auto& s = state();
  std::unique_lock g(s.lock);
  s.token.groups = std::move(groups);
}

// Replaces user, names and groups in one step, so no reader sees a mixture. The stored name is the
// English one, whatever language is set.
void RunAsSystem() {
  const auto* system = FindWellKnown(WinLocalSystemSid);
  auto& s = state();
  std::unique_lock g(s.lock);
  s.token = {system->sid,
             std::u16string(system->english.name),
             std::u16string(system->english.domain),
             {wellKnown(WinWorldSid), wellKnown(WinBuiltinAdministratorsSid), wellKnown(WinAuthenticatedUserSid)}};
}

}  // namespace emu::security
