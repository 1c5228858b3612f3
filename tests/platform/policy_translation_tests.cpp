// The translations between the old scheme records and a scheme's setting
// groups, over stand-in groups that log what they are asked and answer as
// primed.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "emu/power.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "guid_printing.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/PowerPolicyTranslation.h"
#include "platform/ProcessorPolicyTranslation.h"

namespace {

using Calls = std::vector<std::string>;

struct Journal {
  Calls calls;
  std::set<std::string> failing;
  std::vector<CGuid> schemes;
  BOOL Answer(const std::string& call) {
    calls.push_back(call);
    return failing.count(call) != 0 ? FALSE : TRUE;
  }
};

struct FakeItem {
  BOOL valid = TRUE;
  UINT value = 0;
  BOOL IsValid() const { return valid; }
  UINT GetValue() const { return value; }
};

struct FakeIndexSetting {
  Journal* journal;
  FakeItem ac;
  FakeItem dc;
  const FakeItem* GetAcItem() {
    journal->calls.push_back("PasswordOnWake.GetAcItem");
    return &ac;
  }
  const FakeItem* GetDcItem() {
    journal->calls.push_back("PasswordOnWake.GetDcItem");
    return &dc;
  }
};

// One stand-in serves for every group: each group is asked only its own operations.
struct FakeGroup {
  Journal* journal;
  std::string name;
  BOOL On(const char* operation) { return journal->Answer(name + "." + operation); }
  BOOL WritePolicy(const POWER_POLICY&) { return On("WritePolicy"); }
  BOOL ReadPolicy(POWER_POLICY&) { return On("ReadPolicy"); }
  BOOL WriteAcPolicy(const POWER_POLICY&) { return On("WriteAcPolicy"); }
  BOOL WriteDcPolicy(const POWER_POLICY&) { return On("WriteDcPolicy"); }
  BOOL ReadAcPolicy(POWER_POLICY&) { return On("ReadAcPolicy"); }
  BOOL ReadDcPolicy(POWER_POLICY&) { return On("ReadDcPolicy"); }
  BOOL ReadAcActions(GLOBAL_USER_POWER_POLICY&) { return On("ReadAcActions"); }
  BOOL ReadDcActions(GLOBAL_USER_POWER_POLICY&) { return On("ReadDcActions"); }
  BOOL ReadAlarmPolicy(GLOBAL_USER_POWER_POLICY&) { return On("ReadAlarmPolicy"); }
};

struct FakeAdditional {
  FakeIndexSetting m_lockConsoleOnWake;
};

struct FakeSettings {
  Journal journal;
  FakeGroup display{&journal, "Display"};
  FakeGroup hardDisk{&journal, "HardDisk"};
  FakeGroup sleep{&journal, "Sleep"};
  FakeGroup processor{&journal, "Processor"};
  FakeGroup buttons{&journal, "PowerButtonAndLid"};
  FakeGroup battery{&journal, "Battery"};
  FakeAdditional additional{{&journal, {}, {}}};

  void SetScheme(const CGuid& scheme) {
    journal.calls.push_back("SetScheme");
    journal.schemes.push_back(scheme);
  }
  FakeGroup* GetDisplay() { return &display; }
  FakeGroup* GetHardDisk() { return &hardDisk; }
  FakeGroup* GetSleep() { return &sleep; }
  FakeGroup* GetProcessor() { return &processor; }
  FakeGroup* GetPowerButtonAndLid() { return &buttons; }
  FakeGroup* GetBattery() { return &battery; }
  FakeAdditional* GetAdditional() { return &additional; }
};

const CGuid kScheme = StringToGuid(u"381B4222-F694-41F0-9685-FF5BB260DF2E");

void SetLinePower(BYTE acLineStatus) {
  SYSTEM_POWER_STATUS status = {};
  status.ACLineStatus = acLineStatus;
  status.BatteryLifePercent = 80;
  emu::sysinfo::SetPowerStatus(status);
}

const Calls kWriteCalls = {"SetScheme",          "Display.WritePolicy",  "HardDisk.WritePolicy",
                           "Sleep.WriteAcPolicy", "Sleep.WriteDcPolicy", "Processor.WritePolicy"};
const Calls kReadCalls = {"SetScheme",         "Display.ReadPolicy", "HardDisk.ReadPolicy",
                          "Sleep.ReadAcPolicy", "Sleep.ReadDcPolicy", "Processor.ReadPolicy"};

TEST(PolicyTranslation, WriteAndReadBindTheSchemeThenAskEveryGroupInOrder) {
  FakeSettings written;
  POWER_POLICY policy = {};
  EXPECT_EQ(policy_translation::WritePowerPolicyToScheme(written, kScheme, policy), ERROR_SUCCESS);
  EXPECT_EQ(written.journal.calls, kWriteCalls);
  ASSERT_EQ(written.journal.schemes.size(), 1u);
  EXPECT_EQ(written.journal.schemes[0], kScheme);

  FakeSettings read;
  EXPECT_EQ(policy_translation::ReadPowerPolicyFromScheme(read, policy, kScheme), ERROR_SUCCESS);
  EXPECT_EQ(read.journal.calls, kReadCalls);
  ASSERT_EQ(read.journal.schemes.size(), 1u);
  EXPECT_EQ(read.journal.schemes[0], kScheme);
}

TEST(PolicyTranslation, AnyFailingGroupGives87AndTheOthersStillRun) {
  POWER_POLICY policy = {};
  for (size_t failing = 1; failing < kWriteCalls.size(); ++failing) {
    FakeSettings settings;
    settings.journal.failing = {kWriteCalls[failing]};
    EXPECT_EQ(policy_translation::WritePowerPolicyToScheme(settings, kScheme, policy), ERROR_INVALID_PARAMETER)
        << kWriteCalls[failing];
    EXPECT_EQ(settings.journal.calls, kWriteCalls) << "a write is never cut short: " << kWriteCalls[failing];
  }
  for (size_t failing = 1; failing < kReadCalls.size(); ++failing) {
    FakeSettings settings;
    settings.journal.failing = {kReadCalls[failing]};
    EXPECT_EQ(policy_translation::ReadPowerPolicyFromScheme(settings, policy, kScheme), ERROR_INVALID_PARAMETER)
        << kReadCalls[failing];
    EXPECT_EQ(settings.journal.calls, kReadCalls) << kReadCalls[failing];
  }
}

TEST(PolicyTranslation, TheGlobalReadTakesThePowerSourcesValues) {
  struct Case {
    BYTE acLineStatus;
    Calls calls;
  };
  const Case cases[] = {
      {1, {"SetScheme", "PowerButtonAndLid.ReadAcActions", "Battery.ReadAlarmPolicy", "PasswordOnWake.GetAcItem"}},
      {255, {"SetScheme", "PowerButtonAndLid.ReadAcActions", "Battery.ReadAlarmPolicy", "PasswordOnWake.GetAcItem"}},
      {0, {"SetScheme", "PowerButtonAndLid.ReadDcActions", "Battery.ReadAlarmPolicy", "PasswordOnWake.GetDcItem"}},
  };
  for (const Case& c : cases) {
    SetLinePower(c.acLineStatus);
    FakeSettings settings;
    GLOBAL_POWER_POLICY policy = {};
    EXPECT_EQ(policy_translation::ReadGlobalPolicyFromScheme(settings, policy, kScheme), ERROR_SUCCESS);
    EXPECT_EQ(settings.journal.calls, c.calls) << "ACLineStatus " << int(c.acLineStatus);
    ASSERT_EQ(settings.journal.schemes.size(), 1u);
    EXPECT_EQ(settings.journal.schemes[0], kScheme);
  }
}

TEST(PolicyTranslation, PasswordOnWakeSetsOnlyItsOwnFlag) {
  struct Case {
    UINT value;
    DWORD flagsBefore;
    DWORD flagsAfter;
  };
  const Case cases[] = {
      {0, 0xFFFFFFFF, 0xFFFFFFFB},
      {0, 0x00000003, 0x00000003},
      {1, 0x00000000, 0x00000004},
      {1, 0x00000011, 0x00000015},
      {7, 0x00000004, 0x00000004},
  };
  SetLinePower(1);
  for (const Case& c : cases) {
    FakeSettings settings;
    settings.additional.m_lockConsoleOnWake.ac.value = c.value;
    settings.additional.m_lockConsoleOnWake.dc.value = c.value == 0 ? 1 : 0;  // the other source must not count
    GLOBAL_POWER_POLICY policy = {};
    policy.user.GlobalFlags = c.flagsBefore;
    EXPECT_EQ(policy_translation::ReadGlobalPolicyFromScheme(settings, policy, kScheme), ERROR_SUCCESS);
    EXPECT_EQ(policy.user.GlobalFlags, c.flagsAfter) << "value " << c.value << " flags " << c.flagsBefore;
  }
}

TEST(PolicyTranslation, AnUnreadablePasswordSettingGives87AndLeavesTheFlags) {
  SetLinePower(0);
  FakeSettings settings;
  settings.additional.m_lockConsoleOnWake.dc.valid = FALSE;
  settings.additional.m_lockConsoleOnWake.dc.value = 1;
  GLOBAL_POWER_POLICY policy = {};
  policy.user.GlobalFlags = 0x13;
  EXPECT_EQ(policy_translation::ReadGlobalPolicyFromScheme(settings, policy, kScheme), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(policy.user.GlobalFlags, 0x13u);
  const Calls expected = {"SetScheme", "PowerButtonAndLid.ReadDcActions", "Battery.ReadAlarmPolicy",
                          "PasswordOnWake.GetDcItem"};
  EXPECT_EQ(settings.journal.calls, expected) << "buttons, lid and battery are read all the same";
}

TEST(PolicyTranslation, AFailedButtonOrBatteryReadGives87AfterThePasswordFlag) {
  SetLinePower(1);
  for (const char* failing : {"PowerButtonAndLid.ReadAcActions", "Battery.ReadAlarmPolicy"}) {
    FakeSettings settings;
    settings.journal.failing = {failing};
    settings.additional.m_lockConsoleOnWake.ac.value = 1;
    GLOBAL_POWER_POLICY policy = {};
    EXPECT_EQ(policy_translation::ReadGlobalPolicyFromScheme(settings, policy, kScheme), ERROR_INVALID_PARAMETER)
        << failing;
    EXPECT_EQ(policy.user.GlobalFlags, static_cast<DWORD>(EnablePasswordLogon)) << failing;
  }
}

// The processor record, through a stand-in processor group whose life is one call.
struct ProcessorJournal {
  Calls calls;
  std::vector<CGuid> schemes;
  BOOL available = TRUE;
  std::set<std::string> failing;
  BOOL Answer(const std::string& call) {
    calls.push_back(call);
    return failing.count(call) != 0 ? FALSE : TRUE;
  }
};
ProcessorJournal g_processor;

struct FakeCpuSpeed {
  BOOL WriteDcIndex(UINT index) { return g_processor.Answer("WriteDcIndex " + std::to_string(index)); }
  BOOL WriteAcIndex(UINT index) { return g_processor.Answer("WriteAcIndex " + std::to_string(index)); }
};

struct FakeProcessor {
  FakeCpuSpeed m_cpuSpeed;
  BOOL IsAvailable() { return g_processor.Answer("IsAvailable") != FALSE && g_processor.available != FALSE; }
  void SetScheme(const CGuid& scheme) {
    g_processor.calls.push_back("SetScheme");
    g_processor.schemes.push_back(scheme);
  }
  BOOL ReadProcessorPolicy(MACHINE_PROCESSOR_POWER_POLICY& policy) {
    policy.ProcessorPolicyAc.DynamicThrottle = PO_THROTTLE_ADAPTIVE;
    return g_processor.Answer("ReadProcessorPolicy");
  }
};

constexpr char16_t kMirror[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes\\";

class ProcessorPolicy : public testing::Test {
 protected:
  void SetUp() override {
    g_processor = {};
    emu::power::InstallDefaultSchemes();
    const std::u16string key = std::u16string(kMirror) + u"381B4222-F694-41F0-9685-FF5BB260DF2E";
    emu::registry::SetDword(key, u"SchemeID", 10);
  }
};

TEST_F(ProcessorPolicy, IndexOneAsksOnlyWhetherTheGroupIsAvailable) {
  // Index 1 is a mirrored scheme here too: it must still not be read.
  emu::registry::SetDword(std::u16string(kMirror) + u"A1841308-3541-4FAB-BC81-F71556F20B4A", u"SchemeID", 1);
  for (const BOOL available : {TRUE, FALSE}) {
    g_processor = {};
    g_processor.available = available;
    MACHINE_PROCESSOR_POWER_POLICY policy;
    std::memset(&policy, 0x5A, sizeof(policy));
    EXPECT_EQ(policy_translation::ReadProcessorPwrScheme<FakeProcessor>(1, policy), available);
    EXPECT_EQ(g_processor.calls, Calls{"IsAvailable"});
    for (size_t i = 0; i < sizeof(policy); ++i) ASSERT_EQ(reinterpret_cast<const BYTE*>(&policy)[i], 0x5A) << i;
  }
}

TEST_F(ProcessorPolicy, AMappedIndexReadsItsSchemeAndAnUnmappedOneNothing) {
  MACHINE_PROCESSOR_POWER_POLICY policy = {};
  EXPECT_TRUE(policy_translation::ReadProcessorPwrScheme<FakeProcessor>(10, policy));
  EXPECT_EQ(g_processor.calls, (Calls{"SetScheme", "ReadProcessorPolicy"}));
  ASSERT_EQ(g_processor.schemes.size(), 1u);
  EXPECT_EQ(g_processor.schemes[0], kScheme);
  EXPECT_EQ(policy.ProcessorPolicyAc.DynamicThrottle, PO_THROTTLE_ADAPTIVE);

  g_processor = {};
  g_processor.failing = {"ReadProcessorPolicy"};
  EXPECT_FALSE(policy_translation::ReadProcessorPwrScheme<FakeProcessor>(10, policy));

  g_processor = {};
  EXPECT_FALSE(policy_translation::ReadProcessorPwrScheme<FakeProcessor>(11, policy));
  EXPECT_TRUE(g_processor.calls.empty());
  MACHINE_PROCESSOR_POWER_POLICY written = {};
  EXPECT_FALSE(policy_translation::WriteProcessorPwrScheme<FakeProcessor>(11, written));
  EXPECT_TRUE(g_processor.calls.empty());
}

TEST_F(ProcessorPolicy, ThrottlesBecomeProcessorSpeedIndexesDcFirst) {
  struct Case {
    UCHAR acThrottle;
    UCHAR dcThrottle;
    Calls calls;
  };
  const Case cases[] = {
      {PO_THROTTLE_NONE, PO_THROTTLE_ADAPTIVE, {"SetScheme", "WriteDcIndex 1", "WriteAcIndex 0"}},
      {PO_THROTTLE_CONSTANT, PO_THROTTLE_DEGRADE, {"SetScheme", "WriteDcIndex 3", "WriteAcIndex 2"}},
      {7, 255, {"SetScheme", "WriteDcIndex 0", "WriteAcIndex 0"}},
  };
  for (const Case& c : cases) {
    g_processor = {};
    MACHINE_PROCESSOR_POWER_POLICY policy = {};
    policy.ProcessorPolicyAc.DynamicThrottle = c.acThrottle;
    policy.ProcessorPolicyDc.DynamicThrottle = c.dcThrottle;
    EXPECT_TRUE(policy_translation::WriteProcessorPwrScheme<FakeProcessor>(10, policy));
    EXPECT_EQ(g_processor.calls, c.calls) << int(c.acThrottle) << "/" << int(c.dcThrottle);
    ASSERT_EQ(g_processor.schemes.size(), 1u);
    EXPECT_EQ(g_processor.schemes[0], kScheme);
  }
}

TEST_F(ProcessorPolicy, BothSpeedWritesAreMadeAndEitherFailureFails) {
  for (const char* failing : {"WriteDcIndex 0", "WriteAcIndex 0"}) {
    g_processor = {};
    g_processor.failing = {failing};
    MACHINE_PROCESSOR_POWER_POLICY policy = {};
    EXPECT_FALSE(policy_translation::WriteProcessorPwrScheme<FakeProcessor>(10, policy)) << failing;
    EXPECT_EQ(g_processor.calls, (Calls{"SetScheme", "WriteDcIndex 0", "WriteAcIndex 0"})) << failing;
  }
}

}  // namespace
