/*
 * Checks account lookups from name to SID and back against fixed tables, in English and in German.
 * LookUpName and LookUpSid wrap the raw calls and return plain structs, and ExpectBothWays sends
 * one table row through both. The account language and the token user are set through
 * emu::security and affect the lookups that follow, until emu::ResetMachine puts the defaults
 * back. The tests that expect English names rely on starting from those defaults.
 */
#include <cstring>

#include "emu/machine.h"
#include "emu/security.h"
#include "security_fixtures.h"

using namespace security_test;

namespace {

struct Found {
  bool ok = false;
  DWORD error = 0;
  std::string sid;
  std::u16string domain;
  SID_NAME_USE use = SidTypeInvalid;
};

// The two-call protocol the system uses: learn the sizes, then look up.
Found LookUpName(const std::u16string& name) {
  Found found;
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use;
  // An unknown name stops here with its own error code. If the size query were to succeed, found
  // would come back with ok false and error 0.
  if (LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use)) return found;
  found.error = GetLastError();
  if (found.error != ERROR_INSUFFICIENT_BUFFER) return found;
  Bytes sid(sidSize);
  // The '?' filling makes the terminator check below meaningful, because a zeroed string would
  // pass it even if the call wrote nothing.
  std::u16string domain(domainSize, u'?');
  found.ok = LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use);
  found.error = found.ok ? 0 : GetLastError();
  if (!found.ok) return found;
  // On success domainSize no longer counts the terminator. For "Users" it goes from 8 to 7, so
  // domain[7] is the terminator and the first 7 units are BUILTIN.
  EXPECT_EQ(domain[domainSize], u'\0');
  found.sid = SidText(sid.data());
  found.domain = domain.substr(0, domainSize);
  found.use = use;
  return found;
}

struct Named {
  bool ok = false;
  DWORD error = 0;
  std::u16string name;
  std::u16string domain;
  SID_NAME_USE use = SidTypeInvalid;
};

Named LookUpSid(const std::u16string& sidText) {
  Bytes sid = SidFromText(sidText);
  WCHAR name[260];
  WCHAR domain[160];
  DWORD nameSize = 260;
  DWORD domainSize = 160;
  SID_NAME_USE use;
  Named named;
  named.ok = LookupAccountSidW(nullptr, sid.data(), name, &nameSize, domain, &domainSize, &use);
  named.error = named.ok ? 0 : GetLastError();
  // After a success both sizes are lengths without terminator, so they bound the strings exactly.
  // After a failure the buffers are not read and only the error is kept.
  if (named.ok) named = {true, 0, std::u16string(name, nameSize), std::u16string(domain, domainSize), use};
  return named;
}

// One expected row for both directions. The SID is narrow text, as SidText gives it, and
// ExpectBothWays widens it for the way back.
struct Account {
  std::u16string name;
  const char* sid;
  std::u16string domain;
  SID_NAME_USE use;
};

// The last row is the default token user. SetTokenUser replaces it, after which "User" no longer
// resolves.
const Account englishAccounts[] = {
    {u"Everyone", "S-1-1-0", u"", SidTypeWellKnownGroup},
    {u"Users", "S-1-5-32-545", u"BUILTIN", SidTypeAlias},
    {u"Administrators", "S-1-5-32-544", u"BUILTIN", SidTypeAlias},
    {u"SYSTEM", "S-1-5-18", u"NT AUTHORITY", SidTypeWellKnownGroup},
    {u"Authenticated Users", "S-1-5-11", u"NT AUTHORITY", SidTypeWellKnownGroup},
    {u"User", "S-1-5-21-1000-1000-1000-1001", u"NOTEBOOK", SidTypeUser},
};

// The SIDs are those of the first four English rows in the same order. SYSTEM keeps its name and
// differs only in its domain.
const Account germanAccounts[] = {
    {u"Jeder", "S-1-1-0", u"", SidTypeWellKnownGroup},
    {u"Benutzer", "S-1-5-32-545", u"VORDEFINIERT", SidTypeAlias},
    {u"Administratoren", "S-1-5-32-544", u"VORDEFINIERT", SidTypeAlias},
    {u"SYSTEM", "S-1-5-18", u"NT-AUTORIT\u00C4T", SidTypeWellKnownGroup},
};

void ExpectBothWays(const Account& account) {
  // Narrowing unit by unit is enough here, since the account names in both tables are ASCII. The
  // umlaut is in a domain, which the label leaves out.
  std::string label(account.name.begin(), account.name.end());
  Found found = LookUpName(account.name);
  // ASSERT leaves only this helper, so the caller's loop still goes on to the next row.
  ASSERT_TRUE(found.ok) << label << " error " << found.error;
  EXPECT_EQ(found.sid, account.sid) << label;
  EXPECT_TRUE(found.domain == account.domain) << label;
  EXPECT_EQ(found.use, account.use) << label;

  Named named = LookUpSid(std::u16string(account.sid, account.sid + std::strlen(account.sid)));
  ASSERT_TRUE(named.ok) << label << " error " << named.error;
  EXPECT_TRUE(named.name == account.name) << label;
  EXPECT_TRUE(named.domain == account.domain) << label;
  EXPECT_EQ(named.use, account.use) << label;
}

TEST(AccountLookupTest, EnglishNamesResolveBothWays) {
  for (const auto& account : englishAccounts) ExpectBothWays(account);
}

TEST(AccountLookupTest, GermanSystemNamesTheSameSidsOtherwise) {
  emu::security::SetAccountLanguage(emu::security::AccountLanguage::German);
  for (const auto& account : germanAccounts) ExpectBothWays(account);

  // A caller that finds groups by their English names finds nothing here.
  for (const char16_t* english : {u"Users", u"Everyone", u"BUILTIN\\Administrators"}) {
    Found found = LookUpName(english);
    EXPECT_FALSE(found.ok);
    EXPECT_EQ(found.error, static_cast<DWORD>(ERROR_NONE_MAPPED));
  }
}

TEST(AccountLookupTest, NamesMatchWithoutCaseAndWithTheirDomain) {
  EXPECT_EQ(LookUpName(u"users").sid, "S-1-5-32-545");
  EXPECT_EQ(LookUpName(u"BUILTIN\\Users").sid, "S-1-5-32-545");
  EXPECT_EQ(LookUpName(u"nt authority\\system").sid, "S-1-5-18");
  EXPECT_EQ(LookUpName(u"NOTEBOOK\\User").sid, "S-1-5-21-1000-1000-1000-1001");
  // Both halves must belong together: Users exists, but under BUILTIN.
  EXPECT_EQ(LookUpName(u"NT AUTHORITY\\Users").error, static_cast<DWORD>(ERROR_NONE_MAPPED));
  EXPECT_EQ(LookUpName(u"Nobody").error, static_cast<DWORD>(ERROR_NONE_MAPPED));

  emu::security::SetAccountLanguage(emu::security::AccountLanguage::German);
  // The table has a capital Ä and this name a small one, so matching without case has to reach
  // beyond ASCII.
  EXPECT_EQ(LookUpName(u"nt-autorit\u00E4t\\system").sid, "S-1-5-18");
}

TEST(AccountLookupTest, TooSmallBuffersReportTheSizesWithTerminator) {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use;
  EXPECT_FALSE(LookupAccountNameW(nullptr, u"Users", nullptr, &sidSize, nullptr, &domainSize, &use));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // A SID takes 8 bytes plus 4 for each sub-authority; S-1-5-32-545 has two, which gives 16. The
  // domain needs 7 units for BUILTIN and one for the terminator.
  EXPECT_EQ(sidSize, 16u);
  EXPECT_EQ(domainSize, 8u);

  // Room for "Users" but not its terminator.
  Bytes users = WellKnownSid(WinBuiltinUsersSid);
  WCHAR name[5];
  WCHAR domain[160];
  DWORD nameSize = 5;
  domainSize = 160;
  EXPECT_FALSE(LookupAccountSidW(nullptr, users.data(), name, &nameSize, domain, &domainSize, &use));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The domain buffer was large enough, yet its size also comes back with the terminator counted,
  // because the call as a whole failed.
  EXPECT_EQ(nameSize, 6u);
  EXPECT_EQ(domainSize, 8u);
}

TEST(AccountLookupTest, UnknownAndInvalidSids) {
  EXPECT_EQ(LookUpSid(u"S-1-5-21-9-9-9-9").error, static_cast<DWORD>(ERROR_NONE_MAPPED));

  Bytes bad = WellKnownSid(WinBuiltinUsersSid);
  // Byte 0 of a SID is its revision, which must be 1. A malformed SID has its own error, unlike
  // the well-formed but unknown one above.
  bad[0] = 3;
  WCHAR name[260];
  WCHAR domain[160];
  DWORD nameSize = 260;
  DWORD domainSize = 160;
  SID_NAME_USE use;
  EXPECT_FALSE(LookupAccountSidW(nullptr, bad.data(), name, &nameSize, domain, &domainSize, &use));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
}

TEST(AccountLookupTest, TheTokenUserIsAnAccountAndResetRestoresEnglish) {
  emu::security::SetTokenUser({"S-1-5-21-5-6-7-1002", u"Anna", u"LAPTOP"});
  Found anna = LookUpName(u"LAPTOP\\Anna");
  EXPECT_EQ(anna.sid, "S-1-5-21-5-6-7-1002");
  EXPECT_EQ(anna.use, SidTypeUser);
  EXPECT_EQ(LookUpName(u"User").error, static_cast<DWORD>(ERROR_NONE_MAPPED));

  // German is set just before the reset so that the reset has two things to undo. Without this
  // line the "Users" check would pass even if the language were left alone.
  emu::security::SetAccountLanguage(emu::security::AccountLanguage::German);
  emu::ResetMachine();
  EXPECT_EQ(LookUpName(u"Users").sid, "S-1-5-32-545");
  EXPECT_EQ(LookUpName(u"User").sid, "S-1-5-21-1000-1000-1000-1001");
}

}  // namespace
