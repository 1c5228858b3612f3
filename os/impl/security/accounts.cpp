// Account lookups on the one local machine: the built-in accounts, named in
// the system's language, and the user the process runs as.
#include <optional>
#include <string>

#include "security/security_state.h"
#include "security/well_known_accounts.h"
#include "windows.h"

namespace {

using emu::security::SidValue;

// Owns copies of its names, so a result outlives the token and the name table it was built from.
struct Account {
  SidValue sid;
  std::u16string name;
  std::u16string domain;
  SID_NAME_USE use;
};

// Upper and lower case lie 0x20 apart in both ranges, so É (0xC9) becomes é (0xE9). 0xD7 is the
// multiplication sign; shifting it would make it equal to the division sign, 0xF7.
char16_t foldCase(char16_t c) {
  // ASCII and the Latin-1 letters, enough for the account names the machine knows.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 0x20);
  return c;
}

// Folding maps one character to one, so names of different length can never match.
bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}

// Tries the built-in accounts first and the process user last, and the first match wins. A user
// who shares a built-in account's name is therefore found by SID, or by name when the domain tells
// them apart.
template <class Match>
std::optional<Account> findAccount(Match matches) {
  auto language = emu::security::CurrentLanguage();
  for (const auto& known : emu::security::WellKnownAccounts()) {
    const auto& names = known.Names(language);
    Account account{known.sid, std::u16string(names.name), std::u16string(names.domain), known.use};
    if (matches(account)) return account;
  }
  auto token = emu::security::CurrentToken();
  Account user{token.user, token.userName, token.userDomain, SidTypeUser};
  if (matches(user)) return user;
  return std::nullopt;
}

// Windows' convention for out texts: too small a buffer reports the size
// with the terminator; success reports the length without it.
bool fits(LPWSTR buffer, const LPDWORD cch, const std::u16string& text) {
  // Strictly greater, to leave room for the NUL: a six-character name needs a count of at least 7.
  return buffer && cch && *cch > text.size();
}

// Call only after fits() has accepted the same buffer and text. The NUL is added by hand because
// copy() does not write one.
void copyText(LPWSTR buffer, LPDWORD cch, const std::u16string& text) {
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  *cch = static_cast<DWORD>(text.size());
}

}  // namespace

BOOL LookupAccountNameW(LPCWSTR /*lpSystemName: one machine*/, LPCWSTR lpAccountName, PSID Sid, LPDWORD cbSid,
                        LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  // Sid and the domain buffer may be null, since that is how a caller asks for the sizes.
  if (!lpAccountName || !cbSid || !cchReferencedDomainName || !peUse) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string_view wanted(lpAccountName);
  std::optional<std::u16string_view> wantedDomain;
  // Splits at the first backslash. Without one, an account of any domain matches; with nothing
  // before it, only an account whose domain is empty does.
  if (auto slash = wanted.find(u'\\'); slash != std::u16string_view::npos) {
    wantedDomain = wanted.substr(0, slash);
    wanted = wanted.substr(slash + 1);
  }
  auto account = findAccount([&](const Account& a) {
    return sameName(a.name, wanted) && (!wantedDomain || sameName(a.domain, *wantedDomain));
  });
  if (!account) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  DWORD sidLength = account->sid.Length();
  // Both sizes are reported even if just one buffer is too small, so a single retry is enough.
  // Nothing is written to the SID or domain buffer before this test passes.
  if (!Sid || *cbSid < sidLength || !fits(ReferencedDomainName, cchReferencedDomainName, account->domain)) {
    *cbSid = sidLength;
    *cchReferencedDomainName = static_cast<DWORD>(account->domain.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  WriteSid(account->sid, Sid);
  *cbSid = sidLength;
  copyText(ReferencedDomainName, cchReferencedDomainName, account->domain);
  *peUse = account->use;
  return TRUE;
}

BOOL LookupAccountSidW(LPCWSTR /*lpSystemName: one machine*/, PSID Sid, LPWSTR Name, LPDWORD cchName,
                       LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!cchName || !cchReferencedDomainName || !peUse) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto sid = emu::security::ReadSid(Sid);
  if (!sid) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  auto account = findAccount([&](const Account& a) { return a.sid == *sid; });
  if (!account) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  // Both texts are checked before either is copied, so a failed call leaves no half-filled result.
  // A six-character name is reported as 7 here and as 6 on success.
  if (!fits(Name, cchName, account->name) || !fits(ReferencedDomainName, cchReferencedDomainName, account->domain)) {
    *cchName = static_cast<DWORD>(account->name.size() + 1);
    *cchReferencedDomainName = static_cast<DWORD>(account->domain.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  copyText(Name, cchName, account->name);
  copyText(ReferencedDomainName, cchReferencedDomainName, account->domain);
  *peUse = account->use;
  return TRUE;
}
