#include "security_fixtures.h"

using namespace security_test;

namespace {

TEST(SidTest, WellKnownSidsHaveTheirTextsAndRoundTrip) {
  const struct {
    WELL_KNOWN_SID_TYPE type;
    const char16_t* text;
  } cases[] = {
      {WinWorldSid, u"S-1-1-0"},
      {WinCreatorOwnerSid, u"S-1-3-0"},
      {WinLocalSystemSid, u"S-1-5-18"},
      {WinLocalServiceSid, u"S-1-5-19"},
      {WinNetworkServiceSid, u"S-1-5-20"},
      {WinAuthenticatedUserSid, u"S-1-5-11"},
      {WinBuiltinAdministratorsSid, u"S-1-5-32-544"},
      {WinBuiltinUsersSid, u"S-1-5-32-545"},
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    Bytes sid = WellKnownSid(c.type);
    EXPECT_EQ(SidText(sid.data()), std::string(text.begin(), text.end()));
    EXPECT_EQ(GetLengthSid(sid.data()), sid.size());
    Bytes parsed = SidFromText(text);
    EXPECT_TRUE(EqualSid(sid.data(), parsed.data())) << c.type;
  }
}

TEST(SidTest, CreateWellKnownSidReportsTheSizeItNeeds) {
  DWORD size = 0;
  EXPECT_FALSE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 16u);

  Bytes sid(16, 0xEE);
  size = 15;
  EXPECT_FALSE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid.data(), &size));
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(sid[0], 0xEE) << "nothing is written into too small a buffer";

  EXPECT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid.data(), &size));
  EXPECT_EQ(SidText(sid.data()), "S-1-5-32-545");

  size = SECURITY_MAX_SID_SIZE;
  Bytes other(size);
  EXPECT_FALSE(CreateWellKnownSid(WinDialupSid, nullptr, other.data(), &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SidTest, AllocatedSidMatchesTheWellKnownOneAndExposesItsParts) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID sid = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                       0, &sid));
  Bytes admins = WellKnownSid(WinBuiltinAdministratorsSid);
  EXPECT_TRUE(EqualSid(sid, admins.data()));
  EXPECT_EQ(*GetSidSubAuthorityCount(sid), 2);
  EXPECT_EQ(*GetSidSubAuthority(sid, 1), static_cast<DWORD>(DOMAIN_ALIAS_RID_ADMINS));
  EXPECT_EQ(GetSidIdentifierAuthority(sid)->Value[5], 5);
  EXPECT_EQ(GetLengthSid(sid), 16u);
  EXPECT_EQ(FreeSid(sid), nullptr);

  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &sid));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SidTest, InitializeSidLeavesTheSubAuthoritiesToTheCaller) {
  Bytes sid(8 + 4 * 3);
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  ASSERT_TRUE(InitializeSid(sid.data(), &nt, 3));
  *GetSidSubAuthority(sid.data(), 0) = 21;
  *GetSidSubAuthority(sid.data(), 1) = 7;
  *GetSidSubAuthority(sid.data(), 2) = 500;
  EXPECT_EQ(SidText(sid.data()), "S-1-5-21-7-500");
  EXPECT_FALSE(InitializeSid(sid.data(), &nt, SID_MAX_SUB_AUTHORITIES + 1));
}

TEST(SidTest, StringFormsParseAndPrintBack) {
  const struct {
    const char16_t* input;
    const char* printed;
  } cases[] = {
      {u"S-1-5-21-1000-1000-1000-1001", "S-1-5-21-1000-1000-1000-1001"},
      {u"s-1-5-18", "S-1-5-18"},
      {u"S-1-5", "S-1-5"},
      {u"S-1-4294967295-1", "S-1-4294967295-1"},
      {u"S-1-0x123456789ABC-7", "S-1-0x123456789ABC-7"},
      {u"S-1-0x5-4294967295", "S-1-5-4294967295"},
      {u"BU", "S-1-5-32-545"},
      {u"WD", "S-1-1-0"},
      {u"SY", "S-1-5-18"},
  };
  for (const auto& c : cases) EXPECT_EQ(SidText(SidFromText(c.input).data()), c.printed);
}

TEST(SidTest, MalformedStringsAreInvalidSids) {
  const char16_t* cases[] = {
      u"", u"S", u"S-1", u"S-1-", u"S-2-5-18", u"S-1-5-", u"S-1-5--18", u"S-1-5-x", u"X-1-5-18",
      u"S-1-5-4294967296", u"S-1-0x1000000000000-1", u"S-1-5-18 ",
      u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16",
  };
  for (const char16_t* text : cases) {
    PSID sid = reinterpret_cast<PSID>(1);
    SetLastError(0);
    EXPECT_FALSE(ConvertStringSidToSidW(text, &sid)) << std::u16string(text).size();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
    EXPECT_EQ(sid, reinterpret_cast<PSID>(1));
  }
  // Fifteen parts is the most a SID holds.
  Bytes longest = SidFromText(u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15");
  EXPECT_EQ(longest.size(), 68u);
}

TEST(SidTest, EqualityAndValidity) {
  Bytes users = WellKnownSid(WinBuiltinUsersSid);
  Bytes admins = WellKnownSid(WinBuiltinAdministratorsSid);
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(EqualSid(users.data(), admins.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "a mismatch is no error";

  Bytes wrongRevision = users;
  wrongRevision[0] = 2;
  Bytes tooManyParts = users;
  tooManyParts[1] = SID_MAX_SUB_AUTHORITIES + 1;
  for (Bytes* bad : {&wrongRevision, &tooManyParts}) {
    EXPECT_FALSE(IsValidSid(bad->data()));
    EXPECT_FALSE(EqualSid(bad->data(), bad->data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
    LPWSTR text = nullptr;
    EXPECT_FALSE(ConvertSidToStringSidW(bad->data(), &text));
  }
  EXPECT_FALSE(IsValidSid(nullptr));
}

TEST(SidTest, CopySidNeedsRoomForTheWholeSid) {
  Bytes users = WellKnownSid(WinBuiltinUsersSid);
  Bytes copy(users.size());
  EXPECT_FALSE(CopySid(static_cast<DWORD>(users.size() - 1), copy.data(), users.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_TRUE(CopySid(static_cast<DWORD>(users.size()), copy.data(), users.data()));
  EXPECT_EQ(copy, users);
}

}  // namespace
