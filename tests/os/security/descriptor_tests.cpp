/*
 * Checks security descriptors in both forms: absolute ones, which point to the caller's SIDs and
 * ACLs, and self-relative ones, which hold offsets into a single block. The first tests set parts,
 * read them back and compare the control bits through ControlOf. The last one runs a whole folder
 * rewrite, in which MakeInheritable joins account lookups, ACL copying and descriptor set-up. An
 * absolute descriptor owns none of its parts, so their buffers must outlive it.
 */
#include <cstring>

#include "emu/security.h"
#include "security_fixtures.h"

using namespace security_test;

namespace {

// Reads the bits through the API and checks the revision along the way, so it suits only
// descriptors whose revision is intact.
WORD ControlOf(SECURITY_DESCRIPTOR& sd) {
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  EXPECT_TRUE(GetSecurityDescriptorControl(&sd, &control, &revision));
  EXPECT_EQ(revision, 1u);
  return control;
}

TEST(SecurityDescriptorTest, InitializeGivesAnEmptyRevisionOneDescriptor) {
  SECURITY_DESCRIPTOR sd;
  // The 0xAB pattern stands for leftover stack content. The null and zero checks below then hold
  // only if the initialisation really clears the fields.
  std::memset(&sd, 0xAB, sizeof sd);
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  EXPECT_EQ(sd.Revision, 1);
  EXPECT_EQ(ControlOf(sd), 0);
  EXPECT_EQ(sd.Owner, nullptr);
  EXPECT_EQ(sd.Dacl, nullptr);
  EXPECT_EQ(GetSecurityDescriptorLength(&sd), SECURITY_DESCRIPTOR_MIN_LENGTH);
  EXPECT_TRUE(IsValidSecurityDescriptor(&sd));

  SECURITY_DESCRIPTOR other;
  EXPECT_FALSE(InitializeSecurityDescriptor(&other, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_REVISION));
}

TEST(SecurityDescriptorTest, DaclPresenceNullnessAndDefaultedFlag) {
  Bytes dacl = BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}});
  // The second row is a null DACL, which counts as present although there is no list. The last row
  // passes a list and the defaulted flag together with present FALSE; both must be ignored, so its
  // control value is 0.
  const struct {
    BOOL present;
    PACL acl;
    BOOL defaulted;
    WORD control;
  } cases[] = {
      {TRUE, AsAcl(dacl), FALSE, SE_DACL_PRESENT},
      {TRUE, nullptr, FALSE, SE_DACL_PRESENT},
      {TRUE, AsAcl(dacl), TRUE, SE_DACL_PRESENT | SE_DACL_DEFAULTED},
      {FALSE, AsAcl(dacl), TRUE, 0},
  };
  for (const auto& c : cases) {
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, c.present, c.acl, c.defaulted));
    EXPECT_EQ(ControlOf(sd), c.control);
    // The getter has to overwrite these values: 7 is neither TRUE nor FALSE, and 1 is not the
    // address of a list. Without them an output left untouched could look right.
    BOOL present = 7;
    PACL got = reinterpret_cast<PACL>(1);
    BOOL defaulted = 7;
    ASSERT_TRUE(GetSecurityDescriptorDacl(&sd, &present, &got, &defaulted));
    EXPECT_EQ(present, c.present);
    // Without a DACL the list and its defaulted flag have no meaning, so they are not compared.
    if (c.present) {
      EXPECT_EQ(got, c.acl);
      EXPECT_EQ(defaulted, c.defaulted);
    }
    EXPECT_TRUE(IsValidSecurityDescriptor(&sd));
  }
}

TEST(SecurityDescriptorTest, OwnerAndGroupWithTheirDefaultedBits) {
  Bytes system = WellKnownSid(WinLocalSystemSid);
  Bytes admins = WellKnownSid(WinBuiltinAdministratorsSid);
  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&sd, system.data(), TRUE));
  ASSERT_TRUE(SetSecurityDescriptorGroup(&sd, admins.data(), FALSE));
  EXPECT_EQ(ControlOf(sd), SE_OWNER_DEFAULTED);
  PSID owner = nullptr;
  PSID group = nullptr;
  // Each flag starts as the opposite of what is expected, so a getter that writes nothing would
  // fail the test.
  BOOL ownerDefaulted = FALSE;
  BOOL groupDefaulted = TRUE;
  ASSERT_TRUE(GetSecurityDescriptorOwner(&sd, &owner, &ownerDefaulted));
  ASSERT_TRUE(GetSecurityDescriptorGroup(&sd, &group, &groupDefaulted));
  // The same address comes back, not an equal copy: the descriptor refers to the caller's SID.
  EXPECT_EQ(owner, system.data());
  EXPECT_EQ(ownerDefaulted, TRUE);
  EXPECT_EQ(group, admins.data());
  EXPECT_EQ(groupDefaulted, FALSE);
  // SIDs count DWORD-aligned: 12 + 16.
  EXPECT_EQ(GetSecurityDescriptorLength(&sd), 40u + 12 + 16);

  // Removing the owner must also drop its defaulted bit. The group is still there but was set
  // without that bit, so the control value returns to 0.
  ASSERT_TRUE(SetSecurityDescriptorOwner(&sd, nullptr, FALSE));
  EXPECT_EQ(ControlOf(sd), 0);
}

TEST(SecurityDescriptorTest, OnlyInheritanceAndProtectionBitsAreSettable) {
  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE));
  const WORD autoInherit = SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED;
  ASSERT_TRUE(SetSecurityDescriptorControl(&sd, autoInherit, autoInherit));
  EXPECT_EQ(ControlOf(sd), SE_DACL_PRESENT | 0x500);
  // The second argument selects the bits and the third gives their new values. Here one bit is
  // selected and cleared, so the request bit, which is not selected, survives.
  ASSERT_TRUE(SetSecurityDescriptorControl(&sd, SE_DACL_AUTO_INHERITED, 0));
  EXPECT_EQ(ControlOf(sd), SE_DACL_PRESENT | SE_DACL_AUTO_INHERIT_REQ);

  // Whether a DACL is present follows from setting the DACL, and the self-relative bit from the
  // form of the descriptor. Neither may be switched by hand, and a refused call must leave the
  // other bits alone.
  EXPECT_FALSE(SetSecurityDescriptorControl(&sd, SE_DACL_PRESENT, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetSecurityDescriptorControl(&sd, SE_SELF_RELATIVE, SE_SELF_RELATIVE));
  EXPECT_EQ(ControlOf(sd), SE_DACL_PRESENT | SE_DACL_AUTO_INHERIT_REQ);
}

TEST(SecurityDescriptorTest, ValidityFollowsTheParts) {
  Bytes badAcl = BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}});
  // The offset is the 8-byte ACL header plus the ACE's header and mask, another 8, which leads to
  // the first byte of the SID.
  badAcl[8 + 8] = 9;  // the ACE's SID revision
  Bytes badSid = WellKnownSid(WinWorldSid);
  // Byte 1 is the number of sub-authorities. A SID can have at most 15, so 20 is out of range.
  badSid[1] = 20;

  SECURITY_DESCRIPTOR withBadDacl;
  InitializeSecurityDescriptor(&withBadDacl, SECURITY_DESCRIPTOR_REVISION);
  // The setter takes the damaged list as it is. The fault must show when IsValidSecurityDescriptor
  // looks into the parts.
  SetSecurityDescriptorDacl(&withBadDacl, TRUE, AsAcl(badAcl), FALSE);
  EXPECT_FALSE(IsValidSecurityDescriptor(&withBadDacl));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));

  SECURITY_DESCRIPTOR withBadOwner;
  InitializeSecurityDescriptor(&withBadOwner, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorOwner(&withBadOwner, badSid.data(), FALSE);
  EXPECT_FALSE(IsValidSecurityDescriptor(&withBadOwner));

  SECURITY_DESCRIPTOR wrongRevision;
  InitializeSecurityDescriptor(&wrongRevision, SECURITY_DESCRIPTOR_REVISION);
  // Changed only after the initialisation, so the revision is the one thing wrong. The setter must
  // notice it too, and with a different error than the validity check gives for bad parts.
  wrongRevision.Revision = 2;
  EXPECT_FALSE(IsValidSecurityDescriptor(&wrongRevision));
  EXPECT_FALSE(SetSecurityDescriptorDacl(&wrongRevision, TRUE, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_REVISION));
}

// A self-relative block as file security comes back: header, owner, DACL.
Bytes SelfRelative(const Bytes& owner, const Bytes& dacl) {
  // SE_SELF_RELATIVE tells readers to take the fields as offsets from the start of the block and
  // not as pointers. Group and SACL stay 0, which means absent.
  SECURITY_DESCRIPTOR_RELATIVE header{SECURITY_DESCRIPTOR_REVISION, 0, SE_SELF_RELATIVE | SE_DACL_PRESENT, 0, 0, 0,
                                      0};
  header.Owner = sizeof header;
  // The header has 20 bytes. With a 16-byte owner SID the owner starts at 20 and the DACL at 36,
  // which must match the order of the inserts below.
  header.Dacl = static_cast<DWORD>(sizeof header + owner.size());
  Bytes block(sizeof header);
  std::memcpy(block.data(), &header, sizeof header);
  block.insert(block.end(), owner.begin(), owner.end());
  block.insert(block.end(), dacl.begin(), dacl.end());
  return block;
}

TEST(SecurityDescriptorTest, SelfRelativeDescriptorsAreReadButNotChanged) {
  Bytes owner = WellKnownSid(WinBuiltinAdministratorsSid);
  Bytes dacl = BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, u"BU"}});
  Bytes block = SelfRelative(owner, dacl);
  EXPECT_TRUE(IsValidSecurityDescriptor(block.data()));
  EXPECT_EQ(GetSecurityDescriptorLength(block.data()), block.size());

  BOOL present = FALSE;
  BOOL defaulted = TRUE;
  PACL got = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(block.data(), &present, &got, &defaulted));
  EXPECT_TRUE(present);
  // The stored offset must come back as an address inside the block, here 36 bytes from its start.
  EXPECT_EQ(reinterpret_cast<BYTE*>(got), block.data() + 20 + owner.size());
  PSID gotOwner = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorOwner(block.data(), &gotOwner, &defaulted));
  EXPECT_EQ(SidText(gotOwner), "S-1-5-32-544");

  // The setters store pointers, and a self-relative block has room only for offsets, so the call
  // is refused even though the block is valid.
  EXPECT_FALSE(SetSecurityDescriptorDacl(block.data(), TRUE, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
}

}  // namespace

namespace {

// Rewrites a folder-style DACL so that the entries allowing the named account
// become inheritable, the way the system's file-path set-up does it.
bool MakeInheritable(const std::u16string& account, PACL old, Bytes& newAcl, SECURITY_DESCRIPTOR& sd) {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use;
  // This call is expected to fail and only supplies the SID size, so its result is ignored. An
  // unknown name is caught by the second call, before newAcl is touched.
  LookupAccountNameW(nullptr, account.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
  Bytes sid(sidSize);
  WCHAR domain[160];
  // The variable still holds the size from the query, and a successful lookup overwrites it with a
  // length. It must be set back to the buffer's capacity before each call, as the loop does too.
  domainSize = 160;
  if (!LookupAccountNameW(nullptr, account.c_str(), sid.data(), &sidSize, domain, &domainSize, &use)) return false;
  ACL_SIZE_INFORMATION size{};
  if (!GetAclInformation(old, &size, sizeof size, AclSizeInformation)) return false;
  // Inheritance flags do not change the size of an ACE, so the copies fit into the bytes that the
  // old list uses. The rest, 24 bytes for a 16-byte SID, stays free.
  newAcl.assign(size.AclBytesInUse + 8 + GetLengthSid(sid.data()), 0);
  if (!InitializeAcl(AsAcl(newAcl), static_cast<DWORD>(newAcl.size()), ACL_REVISION)) return false;
  for (DWORD i = 0; i < size.AceCount; ++i) {
    LPVOID ace = nullptr;
    if (!GetAce(old, i, &ace)) return false;
    // The header lies inside the old list. Setting flags through it changes the caller's list as
    // well, and AddAce then copies the changed entry.
    auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
      WCHAR name[260];
      DWORD nameSize = 260;
      domainSize = 160;
      // A SID without an account is no error here: the lookup fails and the entry is copied
      // unchanged. The name is compared exactly and without its domain, so the account must be
      // given just as the lookup returns it.
      if (LookupAccountSidW(nullptr, &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, name, &nameSize, domain,
                            &domainSize, &use) &&
          std::u16string(name, nameSize) == account)
        header->AceFlags |= CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE;
    }
    // Every entry is appended, whether changed or not, so the order of denied and allowed entries
    // is kept.
    if (!AddAce(AsAcl(newAcl), ACL_REVISION, MAXDWORD, ace, header->AceSize)) return false;
  }
  // The descriptor only points to newAcl, so the caller must keep that buffer alive and unresized
  // while using sd. The control value 0x500 is the two automatic inheritance bits together.
  return InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
         SetSecurityDescriptorDacl(&sd, TRUE, AsAcl(newAcl), FALSE) &&
         SetSecurityDescriptorControl(&sd, 0x500, 0x500) && IsValidSecurityDescriptor(&sd);
}

TEST(SecurityDescriptorTest, AFolderDaclRewriteFindsTheGroupByItsNameInTheSystemLanguage) {
  // Each entry covers one case: another account, a denied entry for the group, an allowed one for
  // it, and a SID without an account. Only the third may change.
  const std::vector<AceSpec> folder = {{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, u"SY"},
                                       {ACCESS_DENIED_ACE_TYPE, 0, WRITE_DAC, u"BU"},
                                       {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ, u"BU"},
                                       {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ, u"S-1-5-21-9-9-9-9"}};
  const struct {
    emu::security::AccountLanguage language;
    std::u16string account;
    bool rewritten;
  } cases[] = {
      {emu::security::AccountLanguage::English, u"Users", true},
      {emu::security::AccountLanguage::German, u"Benutzer", true},
      {emu::security::AccountLanguage::German, u"Users", false},
  };
  for (const auto& c : cases) {
    emu::security::SetAccountLanguage(c.language);
    // Built anew for each case, because MakeInheritable also writes flags into the list it reads.
    Bytes old = BuildAcl(folder);
    Bytes rewritten;
    SECURITY_DESCRIPTOR sd;
    ASSERT_EQ(MakeInheritable(c.account, AsAcl(old), rewritten, sd), c.rewritten);
    // After a failure sd was never initialised and rewritten is empty, so neither may be read.
    if (!c.rewritten) continue;
    const BYTE expectedFlags[] = {0, 0, CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE, 0};
    for (DWORD i = 0; i < 4; ++i) {
      LPVOID ace = nullptr;
      ASSERT_TRUE(GetAce(AsAcl(rewritten), i, &ace));
      EXPECT_EQ(static_cast<ACE_HEADER*>(ace)->AceFlags, expectedFlags[i]) << i;
    }
    EXPECT_EQ(ControlOf(sd), SE_DACL_PRESENT | 0x500);
  }
}

}  // namespace
