#include <atomic>
#include <cstring>
#include <thread>

#include "emu/machine.h"
#include "emu/security.h"
#include "impl/security/object_security.h"
#include "security_fixtures.h"

using namespace security_test;
using emu::security::AccessAllowed;
using emu::security::CaptureSecurity;
using emu::security::ObjectSecurityPtr;

namespace {

const emu::security::RightsMapping eventRights{STANDARD_RIGHTS_READ | 0x0001, STANDARD_RIGHTS_WRITE | EVENT_MODIFY_STATE,
                                               STANDARD_RIGHTS_EXECUTE | SYNCHRONIZE, EVENT_ALL_ACCESS};

constexpr ACCESS_MASK allButSecurity = EVENT_ALL_ACCESS & ~static_cast<ACCESS_MASK>(WRITE_DAC | WRITE_OWNER);
const std::u16string defaultUser = u"S-1-5-21-1000-1000-1000-1001";

enum class Dacl { None, Null, Aces };
enum class Runner { DefaultUser, System };

struct Descriptor {
  Dacl dacl = Dacl::Aces;
  std::vector<AceSpec> aces;
  std::u16string owner;  // empty: none
};

// Holds the caller's side: descriptor, ACL and SIDs, as a creator would.
struct CallerSecurity {
  explicit CallerSecurity(const Descriptor& d) {
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    if (d.dacl == Dacl::Aces) acl = BuildAcl(d.aces);
    if (d.dacl != Dacl::None) SetSecurityDescriptorDacl(&sd, TRUE, acl.empty() ? nullptr : AsAcl(acl), FALSE);
    if (!d.owner.empty()) {
      owner = SidFromText(d.owner);
      SetSecurityDescriptorOwner(&sd, owner.data(), FALSE);
    }
    attributes = {sizeof(SECURITY_ATTRIBUTES), &sd, FALSE};
  }
  SECURITY_DESCRIPTOR sd;
  Bytes acl;
  Bytes owner;
  SECURITY_ATTRIBUTES attributes;
};

ObjectSecurityPtr Capture(const Descriptor& d) {
  CallerSecurity caller(d);
  return CaptureSecurity(&caller.attributes);
}

TEST(AccessCheckTest, DecidesAsWindowsDoes) {
  const struct {
    const char* what;
    Descriptor descriptor;
    Runner runner;
    ACCESS_MASK desired;
    bool allowed;
  } cases[] = {
      {"no DACL present", {Dacl::None, {}, u""}, Runner::DefaultUser, EVENT_ALL_ACCESS, true},
      {"null DACL", {Dacl::Null, {}, u""}, Runner::DefaultUser, WRITE_DAC | WRITE_OWNER, true},
      {"empty DACL", {Dacl::Aces, {}, u""}, Runner::DefaultUser, SYNCHRONIZE, false},
      {"empty DACL, maximum", {Dacl::Aces, {}, u""}, Runner::DefaultUser, MAXIMUM_ALLOWED, false},
      {"generic all minus specific bits still maps to all",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL & ~static_cast<ACCESS_MASK>(WRITE_DAC | WRITE_OWNER), u"WD"}}},
       Runner::DefaultUser, WRITE_DAC, true},
      {"all but security rights: no WRITE_DAC",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, allButSecurity, u"WD"}}}, Runner::DefaultUser, WRITE_DAC, false},
      {"all but security rights: wait and signal",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, allButSecurity, u"WD"}}}, Runner::DefaultUser,
       SYNCHRONIZE | EVENT_MODIFY_STATE, true},
      {"all but security rights: generic read and write",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, allButSecurity, u"WD"}}}, Runner::DefaultUser,
       GENERIC_READ | GENERIC_WRITE, true},
      {"all but security rights: generic all",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, allButSecurity, u"WD"}}}, Runner::DefaultUser, GENERIC_ALL, false},
      {"deny before allow",
       {Dacl::Aces,
        {{ACCESS_DENIED_ACE_TYPE, 0, EVENT_MODIFY_STATE, u"WD"}, {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}}},
       Runner::DefaultUser, EVENT_MODIFY_STATE, false},
      {"deny before allow leaves the other rights",
       {Dacl::Aces,
        {{ACCESS_DENIED_ACE_TYPE, 0, EVENT_MODIFY_STATE, u"WD"}, {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}}},
       Runner::DefaultUser, SYNCHRONIZE, true},
      {"allow before deny: the first ACE settles it",
       {Dacl::Aces,
        {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}, {ACCESS_DENIED_ACE_TYPE, 0, EVENT_MODIFY_STATE, u"WD"}}},
       Runner::DefaultUser, EVENT_MODIFY_STATE, true},
      {"deny through a group the user is in",
       {Dacl::Aces,
        {{ACCESS_DENIED_ACE_TYPE, 0, SYNCHRONIZE, u"BU"}, {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}}},
       Runner::DefaultUser, SYNCHRONIZE, false},
      {"deny of a group the user lacks",
       {Dacl::Aces,
        {{ACCESS_DENIED_ACE_TYPE, 0, SYNCHRONIZE, u"BA"}, {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}}},
       Runner::DefaultUser, SYNCHRONIZE, true},
      {"allow of a group the user lacks",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"BA"}}}, Runner::DefaultUser, SYNCHRONIZE, false},
      {"the same allow for SYSTEM, an administrator",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"BA"}}}, Runner::System, EVENT_ALL_ACCESS, true},
      {"allow of the user itself",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, defaultUser}}}, Runner::DefaultUser,
       EVENT_ALL_ACCESS, true},
      {"rights add up over ACEs",
       {Dacl::Aces,
        {{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}, {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_MODIFY_STATE, u"BU"}}},
       Runner::DefaultUser, SYNCHRONIZE | EVENT_MODIFY_STATE, true},
      {"generic right in the ACE is mapped",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_EXECUTE, u"BU"}}}, Runner::DefaultUser, SYNCHRONIZE, true},
      {"generic right in the request is mapped",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, READ_CONTROL | SYNCHRONIZE, u"WD"}}}, Runner::DefaultUser,
       GENERIC_EXECUTE, true},
      {"mapped request needs every right it maps to",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}}}, Runner::DefaultUser, GENERIC_EXECUTE, false},
      {"maximum allowed with some right",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}}}, Runner::DefaultUser, MAXIMUM_ALLOWED, true},
      {"maximum allowed plus a right not granted",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}}}, Runner::DefaultUser,
       MAXIMUM_ALLOWED | EVENT_MODIFY_STATE, false},
      {"owner may read and change the DACL",
       {Dacl::Aces, {}, defaultUser}, Runner::DefaultUser, READ_CONTROL | WRITE_DAC, true},
      {"owner gets nothing else", {Dacl::Aces, {}, defaultUser}, Runner::DefaultUser, SYNCHRONIZE, false},
      {"owner rights survive a deny",
       {Dacl::Aces, {{ACCESS_DENIED_ACE_TYPE, 0, WRITE_DAC, u"WD"}}, defaultUser}, Runner::DefaultUser, WRITE_DAC, true},
      {"another owner gives the user nothing", {Dacl::Aces, {}, u"SY"}, Runner::DefaultUser, READ_CONTROL, false},
      {"inherit-only ACE does not apply",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, INHERIT_ONLY_ACE, EVENT_ALL_ACCESS, u"WD"}}}, Runner::DefaultUser,
       SYNCHRONIZE, false},
      {"CREATOR OWNER matches nobody in a check",
       {Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"CO"}}, defaultUser}, Runner::DefaultUser,
       SYNCHRONIZE, false},
  };
  for (const auto& c : cases) {
    emu::ResetMachine();
    if (c.runner == Runner::System) emu::security::RunAsSystem();
    ObjectSecurityPtr security = Capture(c.descriptor);
    EXPECT_EQ(AccessAllowed(security, c.desired, eventRights), c.allowed)
        << c.what << ": " << emu::security::FormatSddl(security);
  }
}

TEST(AccessCheckTest, NoAttributesOrNoDescriptorIsTheCreatorsDefaultSecurity) {
  SECURITY_ATTRIBUTES inheritOnly{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const SECURITY_ATTRIBUTES* none = nullptr;
  for (const SECURITY_ATTRIBUTES* attributes : {none, static_cast<const SECURITY_ATTRIBUTES*>(&inheritOnly)}) {
    emu::ResetMachine();
    ObjectSecurityPtr security = CaptureSecurity(attributes);
    EXPECT_TRUE(emu::security::Describe(security).defaultSecurity);
    EXPECT_EQ(emu::security::FormatSddl(security),
              "O:S-1-5-21-1000-1000-1000-1001D:(A;;0x10000000;;;S-1-5-21-1000-1000-1000-1001)(A;;0x10000000;;;SY)"
              "(A;;0x10000000;;;BA)");
    EXPECT_TRUE(AccessAllowed(security, GENERIC_ALL | WRITE_OWNER, eventRights));
    EXPECT_FALSE(AccessAllowed(security, 0, eventRights)) << "no access asked, none given";
    EXPECT_EQ(emu::security::CheckSecurityAttributes(attributes), static_cast<DWORD>(ERROR_SUCCESS));
    // Another account that is no administrator is not let in.
    emu::security::SetTokenUser({"S-1-5-21-1000-1000-1000-1002", u"Other", u"NOTEBOOK"});
    EXPECT_FALSE(AccessAllowed(security, SYNCHRONIZE, eventRights));
    emu::security::RunAsSystem();
    EXPECT_TRUE(AccessAllowed(security, EVENT_ALL_ACCESS, eventRights));
  }
  EXPECT_FALSE(AccessAllowed(nullptr, SYNCHRONIZE, eventRights)) << "no security at all grants nothing";
  EXPECT_FALSE(emu::security::InheritHandle(nullptr));
  EXPECT_TRUE(emu::security::InheritHandle(&inheritOnly));
}

TEST(AccessCheckTest, TheCheckFollowsTheTokenAtTheTimeOfTheOpen) {
  ObjectSecurityPtr security = Capture({Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"S-1-5-21-42"}}});
  EXPECT_FALSE(AccessAllowed(security, SYNCHRONIZE, eventRights));
  emu::security::SetTokenGroups({"S-1-1-0", "S-1-5-21-42"});
  EXPECT_TRUE(AccessAllowed(security, SYNCHRONIZE, eventRights));
}

TEST(CaptureSecurityTest, LaterChangesByTheCallerDoNotReachTheCopy) {
  CallerSecurity caller({Dacl::Aces,
                         {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"SY"},
                          {ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE, SYNCHRONIZE, u"WD"}},
                         u"BA"});
  ObjectSecurityPtr security = CaptureSecurity(&caller.attributes);
  ASSERT_TRUE(DeleteAce(AsAcl(caller.acl), 0));
  std::memset(caller.owner.data(), 0, caller.owner.size());
  SetSecurityDescriptorDacl(&caller.sd, FALSE, nullptr, FALSE);
  caller.acl.assign(caller.acl.size(), 0xCD);

  auto description = emu::security::Describe(security);
  EXPECT_FALSE(description.defaultSecurity);
  EXPECT_EQ(description.owner, "S-1-5-32-544");
  EXPECT_TRUE(description.daclPresent);
  EXPECT_FALSE(description.nullDacl);
  using Ace = emu::security::AceDescription;
  EXPECT_EQ(description.aces, (std::vector<Ace>{{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, "S-1-5-18"},
                                                {ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE, SYNCHRONIZE, "S-1-1-0"}}));
  EXPECT_EQ(emu::security::FormatSddl(security), "O:BAD:(A;;0x1f0003;;;SY)(A;CI;0x100000;;;WD)");
}

TEST(CaptureSecurityTest, SddlTextNamesNullDaclsAndPlainSids) {
  EXPECT_EQ(emu::security::FormatSddl(Capture({Dacl::Null, {}, u""})), "D:NO_ACCESS_CONTROL");
  // Without a DACL of its own an object takes the creator's default one.
  EXPECT_EQ(emu::security::FormatSddl(Capture({Dacl::None, {}, u"SY"})),
            "O:SYD:(A;;0x10000000;;;S-1-5-21-1000-1000-1000-1001)(A;;0x10000000;;;SY)(A;;0x10000000;;;BA)");
  EXPECT_EQ(emu::security::FormatSddl(Capture({Dacl::Aces, {{ACCESS_DENIED_ACE_TYPE, 0, 2, defaultUser}}})),
            "D:(D;;0x2;;;S-1-5-21-1000-1000-1000-1001)");
  EXPECT_EQ(emu::security::FormatSddl(nullptr), "");
}

TEST(CaptureSecurityTest, BrokenDescriptorsGrantNothing) {
  CallerSecurity wrongRevision({Dacl::Null, {}, u""});
  wrongRevision.sd.Revision = 3;
  CallerSecurity brokenAcl({Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, u"WD"}}});
  WORD pastTheEnd = 400;
  std::memcpy(brokenAcl.acl.data() + 8 + 2, &pastTheEnd, 2);
  for (CallerSecurity* caller : {&wrongRevision, &brokenAcl}) {
    EXPECT_EQ(emu::security::CheckSecurityAttributes(&caller->attributes),
              static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR));
    ObjectSecurityPtr security = CaptureSecurity(&caller->attributes);
    EXPECT_FALSE(AccessAllowed(security, SYNCHRONIZE, eventRights)) << emu::security::FormatSddl(security);
  }
}

TEST(AccessCheckTest, ChecksRunWhileTheTokenChanges) {
  ObjectSecurityPtr security = Capture({Dacl::Aces, {{ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE, u"WD"}}});
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    for (int i = 0; !stop; ++i) {
      emu::security::SetTokenGroups(i % 2 ? std::vector<std::string>{"S-1-1-0"}
                                          : std::vector<std::string>{"S-1-5-32-545", "S-1-1-0"});
      emu::security::SetAccountLanguage(i % 2 ? emu::security::AccountLanguage::German
                                              : emu::security::AccountLanguage::English);
    }
  });
  std::vector<std::thread> checkers;
  std::atomic<int> refused{0};
  for (int t = 0; t < 4; ++t)
    checkers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i)
        if (!AccessAllowed(security, SYNCHRONIZE, eventRights)) ++refused;
    });
  for (auto& t : checkers) t.join();
  stop = true;
  changer.join();
  // Every group set the changer installs contains Everyone.
  EXPECT_EQ(refused, 0);
}

}  // namespace
