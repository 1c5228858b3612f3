/*
 * Checks that files and folders of the emulated machine answer, take and keep security
 * descriptors. Each test starts with one text file; it sets a descriptor on an entry, reads it
 * back with Read and takes it apart with Aces, Owner and Control. Descriptors are kept per entry
 * as part of the machine's state: an entry without its own answers a default, a reset forgets
 * them, and saving and loading carries them over. What is set here is mostly an absolute
 * Descriptor, while what is read back is a self-relative block in Bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "emu/files.h"
#include "emu/machine.h"
#include "security_fixtures.h"
#include "windows.h"

namespace {

using security_test::AceSpec;
using security_test::AsAcl;
using security_test::BuildAcl;
using security_test::Bytes;

constexpr char16_t kFile[] = u"C:\\Data\\notes.txt";
constexpr char16_t kFolder[] = u"C:\\Data";

struct AceRow {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::string sid;
  // Lets whole vectors of rows be compared, so the number and order of the entries count as well
  // as their content.
  bool operator==(const AceRow&) const = default;
};

// GoogleTest finds this function through the type of its argument and uses it to show rows when a
// comparison fails. The stream goes back to decimal after the mask because it is shared with the
// rest of the message.
void PrintTo(const AceRow& r, std::ostream* os) {
  *os << "{" << int(r.type) << "," << int(r.flags) << ",0x" << std::hex << r.mask << std::dec << "," << r.sid << "}";
}

// The descriptor a file answers, read with the size query first.
Bytes Read(const char16_t* path, SECURITY_INFORMATION parts) {
  // The first call must fail and report the size. EXPECT is used because ASSERT cannot leave a
  // function that returns a value, so after a failure the caller still gets a buffer.
  DWORD needed = 0;
  EXPECT_FALSE(GetFileSecurityW(path, parts, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  Bytes descriptor(needed);
  EXPECT_TRUE(GetFileSecurityW(path, parts, descriptor.data(), needed, &needed)) << GetLastError();
  return descriptor;
}

std::vector<AceRow> Aces(Bytes& descriptor) {
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  EXPECT_TRUE(GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted));
  std::vector<AceRow> rows;
  // No DACL and a null DACL both give an empty vector. A test that has to tell them apart must
  // look at the present flag itself.
  if (!present || !dacl) return rows;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    EXPECT_TRUE(GetAce(dacl, i, &ace));
    auto* grant = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    rows.push_back({grant->Header.AceType, grant->Header.AceFlags, grant->Mask,
                    security_test::SidText(&grant->SidStart)});
  }
  return rows;
}

std::string Owner(Bytes& descriptor) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  EXPECT_TRUE(GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted));
  // An empty string means that the descriptor has no owner, which is how the tests see that this
  // part was left out.
  return owner ? security_test::SidText(owner) : "";
}

WORD Control(Bytes& descriptor) {
  WORD control = 0;
  DWORD revision = 0;
  // The result is not checked; if the call fails, control keeps its 0 and reads as no bits set.
  GetSecurityDescriptorControl(descriptor.data(), &control, &revision);
  return control;
}

// Compared entry by entry in this order: full access for administrators and the system, reading
// and executing for users. Three rows also make the default easy to tell from the one- and
// two-entry lists that the tests set.
const std::vector<AceRow> kDefaultAces = {
    {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, "S-1-5-32-544"},
    {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, "S-1-5-18"},
    {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, "S-1-5-32-545"},
};

// An absolute descriptor over an ACL of the given entries.
struct Descriptor {
  // The list is built in the initialiser, so its bytes exist before sd is pointed at them. sd
  // refers to acl in the same object; a copied Descriptor would have an sd that still points into
  // the original.
  explicit Descriptor(const std::vector<AceSpec>& aces, WORD control = 0) : acl(BuildAcl(aces)) {
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, AsAcl(acl), FALSE);
    // The value serves as mask and as new bits at once, so bits can only be switched on here, and
    // only those that SetSecurityDescriptorControl accepts.
    if (control) SetSecurityDescriptorControl(&sd, control, control);
  }
  Bytes acl;
  SECURITY_DESCRIPTOR sd;
};

class FileSecurity : public testing::Test {
 protected:
  // The tests also use the folder without creating it themselves, so they rely on this call
  // bringing C:\Data into being along with the file.
  void SetUp() override { ASSERT_TRUE(emu::files::PutText(kFile, u"text")); }
};

TEST_F(FileSecurity, FilesAndFoldersWithoutTheirOwnAnswerTheDefault) {
  for (const char16_t* path : {kFile, kFolder}) {
    auto descriptor = Read(path, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
    EXPECT_EQ(Aces(descriptor), kDefaultAces);
    EXPECT_EQ(Owner(descriptor), "S-1-5-32-544");
    EXPECT_TRUE(Control(descriptor) & SE_SELF_RELATIVE);
    EXPECT_TRUE(IsValidSecurityDescriptor(descriptor.data()));
  }
}

TEST_F(FileSecurity, AnswersOnlyTheRequestedParts) {
  auto dacl = Read(kFile, DACL_SECURITY_INFORMATION);
  // A part that was not asked for is absent from the answer, not filled with its default.
  EXPECT_EQ(Owner(dacl), "");
  EXPECT_EQ(Aces(dacl), kDefaultAces);
  auto owner = Read(kFile, OWNER_SECURITY_INFORMATION);
  EXPECT_EQ(Owner(owner), "S-1-5-32-544");
  EXPECT_FALSE(Control(owner) & SE_DACL_PRESENT);
}

TEST_F(FileSecurity, SizeQueryAndShortBuffers) {
  DWORD needed = 0;
  ASSERT_FALSE(GetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, nullptr, 0, &needed));
  // The bare header alone would be 20 bytes, so a larger size shows that the list is counted too.
  ASSERT_GT(needed, sizeof(SECURITY_DESCRIPTOR_RELATIVE));
  // A descriptor starts with its revision, 1, so a first byte that is still 0xCC shows that the
  // failed call left the buffer alone.
  Bytes buffer(needed, 0xCC);
  DWORD again = 0;
  // One byte too few is the closest miss. The call must still report the full size, so that a
  // caller can retry with it.
  EXPECT_FALSE(GetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, buffer.data(), needed - 1, &again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(again, needed);
  EXPECT_EQ(buffer[0], 0xCC) << "a short buffer is not written";
  EXPECT_TRUE(GetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, buffer.data(), needed, &again));
}

TEST_F(FileSecurity, ErrorsOfBothCalls) {
  Descriptor valid({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}});
  // Each row goes through the reading and the setting call, which must agree on the error. The
  // fixture created C:\Data, so the first row lacks only the file, while the second lacks the
  // folder and gets the path error.
  struct Case {
    const char* what;
    const char16_t* path;
    SECURITY_INFORMATION parts;
    DWORD error;
  } cases[] = {
      {"missing file", u"C:\\Data\\none.txt", DACL_SECURITY_INFORMATION, ERROR_FILE_NOT_FOUND},
      {"missing folder", u"C:\\None\\none.txt", DACL_SECURITY_INFORMATION, ERROR_PATH_NOT_FOUND},
      {"other drive", u"D:\\Data", DACL_SECURITY_INFORMATION, ERROR_PATH_NOT_FOUND},
      {"null path", nullptr, DACL_SECURITY_INFORMATION, ERROR_INVALID_PARAMETER},
      {"system ACL", kFile, SACL_SECURITY_INFORMATION, ERROR_PRIVILEGE_NOT_HELD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer has ample room, so a failure cannot come from its size and the path or the
    // requested part must be the cause.
    Bytes buffer(256);
    DWORD needed = 0;
    EXPECT_FALSE(GetFileSecurityW(c.path, c.parts, buffer.data(), 256, &needed));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(SetFileSecurityW(c.path, c.parts, &valid.sd));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The first byte is the revision and the others are zero, so 9 is the value to be rejected.
  BYTE badRevision[sizeof(SECURITY_DESCRIPTOR)] = {9};
  EXPECT_FALSE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, badRevision));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
  // This descriptor is valid but carries only a DACL. Naming a part that it does not have is an
  // error and does not clear the stored owner.
  EXPECT_FALSE(SetFileSecurityW(kFile, OWNER_SECURITY_INFORMATION, &valid.sd)) << "a descriptor without owner";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
}

TEST_F(FileSecurity, SetReplacesOnlyTheNamedPartsOfThatEntry) {
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE, FILE_GENERIC_READ, u"S-1-1-0"},
                   {ACCESS_DENIED_ACE_TYPE, 0, FILE_GENERIC_WRITE, u"S-1-5-32-545"}});
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &mine.sd));
  auto after = Read(kFile, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
  EXPECT_EQ(Aces(after), (std::vector<AceRow>{{ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE, FILE_GENERIC_READ, "S-1-1-0"},
                                              {ACCESS_DENIED_ACE_TYPE, 0, FILE_GENERIC_WRITE, "S-1-5-32-545"}}));
  EXPECT_EQ(Owner(after), "S-1-5-32-544") << "the owner was not named";
  auto folder = Read(kFolder, DACL_SECURITY_INFORMATION);
  EXPECT_EQ(Aces(folder), kDefaultAces) << "another entry keeps the default";

  auto systemSid = security_test::WellKnownSid(WinLocalSystemSid);
  // The descriptor now has an owner as well as its DACL, but the next call names only the owner,
  // so the two entries set earlier must remain.
  ASSERT_TRUE(SetSecurityDescriptorOwner(&mine.sd, systemSid.data(), FALSE));
  ASSERT_TRUE(SetFileSecurityW(kFile, OWNER_SECURITY_INFORMATION, &mine.sd));
  after = Read(kFile, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
  EXPECT_EQ(Owner(after), "S-1-5-18");
  EXPECT_EQ(Aces(after).size(), 2u) << "the DACL was not named";
}

TEST_F(FileSecurity, EveryPathSpellingOfAnEntryReachesTheSameDescriptor) {
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}});
  // Set with a small drive letter, forward slashes and other case, then read through three
  // different spellings. One entry in the answer means that the descriptor was found, since the
  // default has three.
  ASSERT_TRUE(SetFileSecurityW(u"c:/data/NOTES.TXT", DACL_SECURITY_INFORMATION, &mine.sd));
  // The test creates no folder Sub, so the ".." has to be resolved on the text of the path, before
  // the lookup.
  for (const char16_t* path : {kFile, u"C:\\DATA\\Sub\\..\\notes.txt", u"C:\\Data\\.\\notes.txt"}) {
    auto descriptor = Read(path, DACL_SECURITY_INFORMATION);
    EXPECT_EQ(Aces(descriptor).size(), 1u) << std::filesystem::path(path).string();
  }
}

TEST_F(FileSecurity, ANullDaclAndNoDaclAreKept) {
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &sd));
  auto descriptor = Read(kFile, DACL_SECURITY_INFORMATION);
  BOOL present = FALSE, defaulted = FALSE;
  // Starts as a non-null value, so the null below must come from the getter.
  PACL dacl = reinterpret_cast<PACL>(1);
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_EQ(dacl, nullptr);

  // Setting a descriptor without a DACL is remembered as such. The answer then lacks the present
  // bit and does not fall back to the default list.
  SetSecurityDescriptorDacl(&sd, FALSE, nullptr, FALSE);
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &sd));
  descriptor = Read(kFile, DACL_SECURITY_INFORMATION);
  EXPECT_FALSE(Control(descriptor) & SE_DACL_PRESENT);
}

TEST_F(FileSecurity, AskingForAutomaticInheritanceMarksTheListInherited) {
  // The request bit goes in and the inherited bit comes out: setting the list turns one into the
  // other.
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}}, SE_DACL_AUTO_INHERIT_REQ);
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &mine.sd));
  auto descriptor = Read(kFile, DACL_SECURITY_INFORMATION);
  EXPECT_TRUE(Control(descriptor) & SE_DACL_AUTO_INHERITED);
  // This list asks for protection and not for inheritance. The inherited bit left by the first
  // call must be gone, so the control bits are replaced with the list and not added up.
  Descriptor protectedList({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}}, SE_DACL_PROTECTED);
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &protectedList.sd));
  descriptor = Read(kFile, DACL_SECURITY_INFORMATION);
  EXPECT_EQ(Control(descriptor) & (SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED), SE_DACL_PROTECTED);
}

TEST_F(FileSecurity, AnAnsweredDescriptorCanBeSetOnAnotherEntry) {
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}});
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &mine.sd));
  auto copy = Read(kFile, DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION);
  // The answer is self-relative and is accepted here as it is, although SetSecurityDescriptorDacl
  // refuses to change that form. The folder's answer must then match byte for byte.
  ASSERT_TRUE(SetFileSecurityW(kFolder, DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION, copy.data()));
  auto folder = Read(kFolder, DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION);
  EXPECT_EQ(folder, copy);
}

TEST_F(FileSecurity, ResetForgetsAndSaveLoadKeepsTheDescriptors) {
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, u"S-1-1-0"}},
                  SE_DACL_AUTO_INHERIT_REQ);
  ASSERT_TRUE(SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &mine.sd));
  const auto before = Read(kFile, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
  // The process id keeps test runs at the same time from sharing a save folder.
  const auto saved = std::filesystem::temp_directory_path() / ("zolt-file-security-" + std::to_string(getpid()));
  emu::SaveMachine(saved);
  // The reset also removes the file, so it is written again before reading. The default seen then
  // shows that the descriptor after loading comes from the saved machine and not from leftover
  // state.
  emu::ResetMachine();
  ASSERT_TRUE(emu::files::PutText(kFile, u"text"));
  auto fresh = Read(kFile, DACL_SECURITY_INFORMATION);
  EXPECT_EQ(Aces(fresh), kDefaultAces);
  emu::LoadMachine(saved);
  // Removed before the last read, so the loaded machine must already hold the descriptor itself.
  std::filesystem::remove_all(saved);
  EXPECT_EQ(Read(kFile, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION), before);
}

TEST_F(FileSecurity, ParallelChangesOfDifferentPartsAreAllKept) {
  auto systemSid = security_test::WellKnownSid(WinLocalSystemSid);
  Descriptor mine({{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, u"S-1-1-0"}});
  SetSecurityDescriptorOwner(&mine.sd, systemSid.data(), FALSE);
  // Each thread changes one part of the same stored descriptor. If reading, changing and storing
  // were not one step, a thread could write back the other's old part; that needs unlucky timing,
  // hence many rounds.
  for (int round = 0; round < 50; ++round) {
    // Every round starts from the defaults. Otherwise the values of the round before would hide a
    // lost change.
    emu::ResetMachine();
    ASSERT_TRUE(emu::files::PutText(kFile, u"text"));
    // Both threads use the same descriptor by reference, so it must stay alive and unchanged until
    // they are joined. Joining also makes sure that both changes are finished before the check
    // reads them.
    std::thread owner([&] { SetFileSecurityW(kFile, OWNER_SECURITY_INFORMATION, &mine.sd); });
    std::thread dacl([&] { SetFileSecurityW(kFile, DACL_SECURITY_INFORMATION, &mine.sd); });
    owner.join();
    dacl.join();
    auto after = Read(kFile, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
    ASSERT_EQ(Owner(after), "S-1-5-18");
    ASSERT_EQ(Aces(after).size(), 1u);
  }
}

}  // namespace
