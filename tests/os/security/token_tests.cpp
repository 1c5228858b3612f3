#include <stdexcept>

#include "emu/machine.h"
#include "emu/security.h"
#include "security_fixtures.h"

using namespace security_test;

namespace {

Bytes Query(HANDLE token, TOKEN_INFORMATION_CLASS what) {
  DWORD needed = 0;
  EXPECT_FALSE(GetTokenInformation(token, what, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  Bytes answer(needed);
  DWORD returned = 0;
  EXPECT_TRUE(GetTokenInformation(token, what, answer.data(), needed, &returned)) << GetLastError();
  EXPECT_EQ(returned, needed);
  return answer;
}

HANDLE OpenToken(DWORD access = TOKEN_QUERY) {
  HANDLE token = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), access, &token));
  return token;
}

std::string UserOf(HANDLE token) {
  Bytes answer = Query(token, TokenUser);
  return SidText(reinterpret_cast<TOKEN_USER*>(answer.data())->User.Sid);
}

std::vector<std::string> GroupsOf(HANDLE token) {
  Bytes answer = Query(token, TokenGroups);
  auto* groups = reinterpret_cast<TOKEN_GROUPS*>(answer.data());
  std::vector<std::string> texts;
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    EXPECT_GE(static_cast<BYTE*>(group.Sid), answer.data());
    EXPECT_LT(static_cast<BYTE*>(group.Sid), answer.data() + answer.size());
    EXPECT_TRUE(group.Attributes & SE_GROUP_ENABLED);
    texts.push_back(SidText(group.Sid));
  }
  return texts;
}

using Texts = std::vector<std::string>;

TEST(ProcessTokenTest, DefaultUserAndGroups) {
  HANDLE token = OpenToken();
  EXPECT_EQ(UserOf(token), "S-1-5-21-1000-1000-1000-1001");
  EXPECT_EQ(GroupsOf(token), (Texts{"S-1-1-0", "S-1-5-32-545", "S-1-5-11"}));
  EXPECT_TRUE(CloseHandle(token));
}

TEST(ProcessTokenTest, ATestCanRunTheProcessAsSystem) {
  emu::security::RunAsSystem();
  HANDLE token = OpenToken(TOKEN_READ);
  EXPECT_EQ(UserOf(token), "S-1-5-18");
  EXPECT_EQ(GroupsOf(token), (Texts{"S-1-1-0", "S-1-5-32-544", "S-1-5-11"}));
  CloseHandle(token);
}

TEST(ProcessTokenTest, AnOpenTokenKeepsTheIdentityItWasOpenedWith) {
  HANDLE before = OpenToken();
  emu::security::SetTokenUser({"S-1-5-21-5-6-7-1002", u"Anna", u"LAPTOP"});
  emu::security::SetTokenGroups({"S-1-1-0"});
  HANDLE after = OpenToken();
  EXPECT_EQ(UserOf(before), "S-1-5-21-1000-1000-1000-1001");
  EXPECT_EQ(UserOf(after), "S-1-5-21-5-6-7-1002");
  EXPECT_EQ(GroupsOf(after), (Texts{"S-1-1-0"}));
  CloseHandle(before);
  CloseHandle(after);
  EXPECT_THROW(emu::security::SetTokenUser({"Anna", u"Anna", u""}), std::invalid_argument);
}

TEST(ProcessTokenTest, QueriesNeedAQueryHandleAndAKnownClass) {
  HANDLE noQuery = OpenToken(TOKEN_ADJUST_PRIVILEGES);
  DWORD needed = 0;
  Bytes buffer(256);
  EXPECT_FALSE(GetTokenInformation(noQuery, TokenUser, buffer.data(), 256, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(noQuery);

  HANDLE token = OpenToken(TOKEN_QUERY);
  EXPECT_FALSE(GetTokenInformation(token, TokenPrivileges, buffer.data(), 256, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(token));
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, buffer.data(), 256, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HANDLE none = nullptr;
  EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, &none));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ProcessTokenTest, ResetRestoresTheDefaultUser) {
  emu::security::RunAsSystem();
  emu::ResetMachine();
  HANDLE token = OpenToken();
  EXPECT_EQ(UserOf(token), "S-1-5-21-1000-1000-1000-1001");
  CloseHandle(token);
}

}  // namespace
