/*
 * Builds ACLs in plain byte buffers through the Win32 calls and checks their sizes, entry order
 * and error codes. SizeOf and ReadAce turn the raw answers into values that can be compared. The
 * expected numbers come from the layout: an 8-byte ACL header, then for each ACE 8 bytes plus its
 * SID, so 20 for Everyone and 24 for Users. An ACL pointer is a view into its buffer, so the
 * buffer must stay alive and keep its size while the pointer is used.
 */
#include <cstring>

#include "security_fixtures.h"

using namespace security_test;

namespace {

// A failed query is recorded, but the zeroed struct is still returned and the caller's checks go
// on with zeros. The tests read GetLastError before calling this, since it makes an API call of
// its own.
ACL_SIZE_INFORMATION SizeOf(PACL acl) {
  ACL_SIZE_INFORMATION info{};
  EXPECT_TRUE(GetAclInformation(acl, &info, sizeof info, AclSizeInformation));
  return info;
}

struct AceRead {
  BYTE type;
  BYTE flags;
  WORD size;
  ACCESS_MASK mask;
  std::string sid;
};

AceRead ReadAce(PACL acl, DWORD index) {
  LPVOID ace = nullptr;
  EXPECT_TRUE(GetAce(acl, index, &ace)) << index;
  // EXPECT does not stop the function, so a failed GetAce must be caught here before the null
  // pointer is used.
  if (!ace) return {};
  // Allowed and denied ACEs share one layout of header, mask and SID, so this cast serves both.
  // SidStart is the first part of the SID, which lies in place inside the ACE.
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  return {allowed->Header.AceType, allowed->Header.AceFlags, allowed->Header.AceSize, allowed->Mask,
          SidText(&allowed->SidStart)};
}

class AclTest : public testing::Test {
 protected:
  Bytes everyone = WellKnownSid(WinWorldSid);  // 12 bytes
  Bytes users = WellKnownSid(WinBuiltinUsersSid);  // 16 bytes
  // Header 8, then ACEs of 8 + 12 and 8 + 16 bytes.
  static constexpr DWORD twoAces = 8 + 20 + 24;
};

TEST_F(AclTest, AclOfExactSizeTakesItsAcesAndNoMore) {
  Bytes buffer(twoAces);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, twoAces, ACL_REVISION));
  EXPECT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, EVENT_ALL_ACCESS, everyone.data()));
  EXPECT_TRUE(AddAccessDeniedAce(acl, ACL_REVISION, EVENT_MODIFY_STATE, users.data()));
  ACL_SIZE_INFORMATION info = SizeOf(acl);
  EXPECT_EQ(info.AceCount, 2u);
  EXPECT_EQ(info.AclBytesInUse, twoAces);
  EXPECT_EQ(info.AclBytesFree, 0u);

  // All 52 bytes are in use, so even the shorter 20-byte ACE is refused. The list must stay as it
  // was, with two entries and still valid.
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, everyone.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
  EXPECT_EQ(SizeOf(acl).AceCount, 2u);
  EXPECT_TRUE(IsValidAcl(acl));
}

TEST_F(AclTest, OneByteShortLeavesNoRoomForTheLastAce) {
  // With 51 bytes, 23 remain after the header and the first ACE, one less than the 24 that the
  // second needs.
  Bytes buffer(twoAces - 1);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, twoAces - 1, ACL_REVISION));
  EXPECT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, EVENT_ALL_ACCESS, everyone.data()));
  EXPECT_FALSE(AddAccessDeniedAce(acl, ACL_REVISION, EVENT_MODIFY_STATE, users.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
  EXPECT_EQ(SizeOf(acl).AceCount, 1u);
}

TEST_F(AclTest, InitializeAclChecksLengthAndRevision) {
  Bytes buffer(64);
  // Seven bytes cannot hold the ACL header itself. The call below has room enough but a revision
  // lower than ACL_REVISION, which is a different error.
  EXPECT_FALSE(InitializeAcl(AsAcl(buffer), sizeof(ACL) - 1, ACL_REVISION));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_FALSE(InitializeAcl(AsAcl(buffer), 64, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // A list of just the header is legal: it is empty, uses its 8 bytes and has none free.
  ASSERT_TRUE(InitializeAcl(AsAcl(buffer), sizeof(ACL), ACL_REVISION));
  ACL_SIZE_INFORMATION info = SizeOf(AsAcl(buffer));
  EXPECT_EQ(info.AceCount, 0u);
  EXPECT_EQ(info.AclBytesInUse, 8u);
  EXPECT_EQ(info.AclBytesFree, 0u);
}

TEST_F(AclTest, GetAceReadsWhatWasAddedInOrder) {
  Bytes buffer(128);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, 128, ACL_REVISION));
  ASSERT_TRUE(AddAccessDeniedAce(acl, ACL_REVISION, WRITE_DAC, users.data()));
  ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE, GENERIC_READ,
                                    everyone.data()));

  AceRead first = ReadAce(acl, 0);
  EXPECT_EQ(first.type, ACCESS_DENIED_ACE_TYPE);
  EXPECT_EQ(first.flags, 0);
  EXPECT_EQ(first.size, 24);
  EXPECT_EQ(first.mask, static_cast<ACCESS_MASK>(WRITE_DAC));
  EXPECT_EQ(first.sid, "S-1-5-32-545");
  AceRead second = ReadAce(acl, 1);
  EXPECT_EQ(second.type, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(second.flags, CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE);
  EXPECT_EQ(second.size, 20);
  EXPECT_EQ(second.mask, static_cast<ACCESS_MASK>(GENERIC_READ));
  EXPECT_EQ(second.sid, "S-1-1-0");

  LPVOID ace = nullptr;
  // Two entries have the indexes 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(GetAce(acl, 2, &ace));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SizeOf(acl).AclBytesFree, 128u - 8 - 24 - 20);
}

TEST_F(AclTest, AddRejectsBadFlagsSidsAndAcls) {
  Bytes buffer(128);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, 128, ACL_REVISION));
  EXPECT_FALSE(AddAccessAllowedAceEx(acl, ACL_REVISION, 0x20, SYNCHRONIZE, everyone.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The damage goes into a copy, because the fixture's own SID is needed intact for the ACE added
  // further down.
  Bytes badSid = everyone;
  badSid[0] = 2;
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, badSid.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
  EXPECT_EQ(SizeOf(acl).AceCount, 0u);

  // An ACE whose size runs past the end of the ACL.
  ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, everyone.data()));
  // The offset skips the 8-byte ACL header, then the type and flags bytes of the first ACE, and
  // lands on its size field. A size of 200 reaches beyond the 128 bytes of the list, so checking,
  // adding and reading must all refuse it.
  WORD hugeAce = 200;
  std::memcpy(buffer.data() + 8 + 2, &hugeAce, 2);
  EXPECT_FALSE(IsValidAcl(acl));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACL));
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, everyone.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACL));
  LPVOID ace = nullptr;
  EXPECT_FALSE(GetAce(acl, 0, &ace));
}

TEST_F(AclTest, AnAceOfALaterRevisionRaisesTheAclRevision) {
  Bytes buffer(64);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, 64, ACL_REVISION));
  // The list starts at ACL_REVISION, and one ACE added with the higher ACL_REVISION_DS must lift
  // the revision of the whole list.
  ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION_DS, SYNCHRONIZE, everyone.data()));
  ACL_REVISION_INFORMATION revision{};
  ASSERT_TRUE(GetAclInformation(acl, &revision, sizeof revision, AclRevisionInformation));
  EXPECT_EQ(revision.AclRevision, static_cast<DWORD>(ACL_REVISION_DS));

  ACL_SIZE_INFORMATION size{};
  EXPECT_FALSE(GetAclInformation(acl, &size, sizeof size - 1, AclSizeInformation));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(AclTest, DeleteAceClosesTheGap) {
  Bytes admins = WellKnownSid(WinBuiltinAdministratorsSid);
  // The masks 1, 2 and 3 tell the entries apart, so the checks can see which one moved.
  Bytes buffer = BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, 1, u"WD"},
                           {ACCESS_ALLOWED_ACE_TYPE, 0, 2, u"BU"},
                           {ACCESS_DENIED_ACE_TYPE, 0, 3, u"BA"}});
  PACL acl = AsAcl(buffer);
  DWORD before = SizeOf(acl).AclBytesInUse;
  ASSERT_TRUE(DeleteAce(acl, 1));
  EXPECT_EQ(SizeOf(acl).AceCount, 2u);
  // The removed ACE for BU took 8 + 16 bytes. The entry behind it slides from index 2 to 1 with
  // its mask of 3, and index 2 is then past the end.
  EXPECT_EQ(SizeOf(acl).AclBytesInUse, before - 24);
  EXPECT_EQ(ReadAce(acl, 0).sid, "S-1-1-0");
  EXPECT_EQ(ReadAce(acl, 1).sid, "S-1-5-32-544");
  EXPECT_EQ(ReadAce(acl, 1).mask, 3u);
  EXPECT_FALSE(DeleteAce(acl, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(AclTest, AddAceCopiesAcesFromAnotherAclAtAnyPlace) {
  Bytes source = BuildAcl({{ACCESS_ALLOWED_ACE_TYPE, 0, 1, u"WD"}, {ACCESS_ALLOWED_ACE_TYPE, 0, 2, u"BU"}});
  Bytes extra = BuildAcl({{ACCESS_DENIED_ACE_TYPE, 0, 9, u"SY"}});
  // The 20 extra bytes are exactly the denied ACE: 8 plus the 12-byte SID of S-1-5-18. That is why
  // no byte is free at the end.
  Bytes buffer(source.size() + 20);
  PACL acl = AsAcl(buffer);
  ASSERT_TRUE(InitializeAcl(acl, static_cast<DWORD>(buffer.size()), ACL_REVISION));
  for (DWORD i = 0; i < 2; ++i) {
    LPVOID ace = nullptr;
    ASSERT_TRUE(GetAce(AsAcl(source), i, &ace));
    auto* header = static_cast<ACE_HEADER*>(ace);
    // MAXDWORD as the position appends, which keeps the source order. Position 0, used below for
    // the denied ACE, inserts in front and moves the others up by one.
    ASSERT_TRUE(AddAce(acl, ACL_REVISION, MAXDWORD, ace, header->AceSize));
  }
  LPVOID denied = nullptr;
  ASSERT_TRUE(GetAce(AsAcl(extra), 0, &denied));
  ASSERT_TRUE(AddAce(acl, ACL_REVISION, 0, denied, static_cast<ACE_HEADER*>(denied)->AceSize));
  EXPECT_EQ(ReadAce(acl, 0).sid, "S-1-5-18");
  EXPECT_EQ(ReadAce(acl, 1).sid, "S-1-1-0");
  EXPECT_EQ(ReadAce(acl, 2).sid, "S-1-5-32-545");
  EXPECT_EQ(SizeOf(acl).AclBytesFree, 0u);
  EXPECT_TRUE(IsValidAcl(acl));

  EXPECT_FALSE(AddAce(acl, ACL_REVISION, 0, denied, static_cast<ACE_HEADER*>(denied)->AceSize));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALLOTTED_SPACE_EXCEEDED));
  // A list whose ACE claims more bytes than the list holds.
  EXPECT_FALSE(AddAce(acl, ACL_REVISION, 0, denied, 8));
  // The ACE's own size field says 20 while only 8 bytes are passed. The list is full as well, so
  // this error shows that the input is checked before the free space.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
