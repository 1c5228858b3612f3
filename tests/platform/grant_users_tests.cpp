#include <gtest/gtest.h>

#include "emu/files.h"
#include "emu/security.h"
#include "grant_users_acl.h"
#include "platform/GrantUsersAccess.h"

namespace {

using namespace grant_users_test;

const std::u16string kFolder = u"C:\\ProgramData\\Tavrin\\Zolt";

class GrantUsers : public testing::TestWithParam<emu::security::AccountLanguage> {
 protected:
  void SetUp() override {
    emu::security::SetAccountLanguage(GetParam());
    ASSERT_TRUE(CreateDirectoryW(u"C:\\ProgramData", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\ProgramData\\Tavrin", nullptr));
    ASSERT_TRUE(CreateDirectoryW(kFolder.c_str(), nullptr));
  }
};

TEST_P(GrantUsers, MarksTheUsersAllowEntriesToInheritAndKeepsTheRest) {
  const std::vector<AceRow> before = {
      {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kAdministrators},
      {ACCESS_DENIED_ACE_TYPE, 0, FILE_GENERIC_WRITE, kUsers},
      {ACCESS_ALLOWED_ACE_TYPE, 0, kReadExecute, kUsers},
      {ACCESS_ALLOWED_ACE_TYPE, INHERITED_ACE, FILE_GENERIC_WRITE, kUsers},
      {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_GENERIC_READ, u"S-1-1-0"},
      {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-5-21-1000-1000-1000-1001"},
  };
  SetDacl(kFolder, before);
  ASSERT_TRUE(GrantUsersAccess(kFolder.c_str()));
  auto after = ReadDacl(kFolder);
  std::vector<AceRow> expected = before;
  expected[2].flags = kInherit;
  expected[3].flags = INHERITED_ACE | kInherit;
  EXPECT_EQ(after.aces, expected);
  EXPECT_TRUE(after.control & SE_DACL_AUTO_INHERITED);
}

TEST_P(GrantUsers, TheDefaultListOfANewFolderGetsItsUsersEntryInheritable) {
  ASSERT_TRUE(GrantUsersAccess(kFolder.c_str()));
  EXPECT_EQ(ReadDacl(kFolder).aces, (std::vector<AceRow>{{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kAdministrators},
                                                         {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kSystem},
                                                         {ACCESS_ALLOWED_ACE_TYPE, kInherit, kReadExecute, kUsers}}));
}

TEST_P(GrantUsers, AListWithoutUsersIsRewrittenWithTheSameEntries) {
  const std::vector<AceRow> before = {{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kAdministrators},
                                      {ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE, FILE_GENERIC_READ, u"S-1-1-0"}};
  SetDacl(kFolder, before);
  ASSERT_FALSE(ReadDacl(kFolder).control & SE_DACL_AUTO_INHERITED);
  ASSERT_TRUE(GrantUsersAccess(kFolder.c_str()));
  auto after = ReadDacl(kFolder);
  EXPECT_EQ(after.aces, before);
  EXPECT_TRUE(after.control & SE_DACL_AUTO_INHERITED);
}

TEST_P(GrantUsers, FailsAndChangesNothingWithoutAListOrAFolder) {
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  for (BOOL present : {TRUE, FALSE}) {
    SCOPED_TRACE(present ? "null DACL" : "no DACL");
    SetSecurityDescriptorDacl(&sd, present, nullptr, FALSE);
    ASSERT_TRUE(SetFileSecurityW(kFolder.c_str(), DACL_SECURITY_INFORMATION, &sd));
    const auto before = ReadDacl(kFolder).bytes;
    EXPECT_FALSE(GrantUsersAccess(kFolder.c_str()));
    EXPECT_EQ(ReadDacl(kFolder).bytes, before);
  }
  EXPECT_FALSE(GrantUsersAccess(u"C:\\ProgramData\\Tavrin\\Missing"));
}

INSTANTIATE_TEST_SUITE_P(Languages, GrantUsers,
                         testing::Values(emu::security::AccountLanguage::English,
                                         emu::security::AccountLanguage::German),
                         [](const auto& param) {
                           return param.param == emu::security::AccountLanguage::German ? "German" : "English";
                         });

}  // namespace
