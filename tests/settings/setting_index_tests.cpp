// Index settings over the operating system's possible values: the list, the
// availability, reads and writes by index and by value, item removal, and the
// detached setting with its pending values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CBrightnessPowerSetting.h"
#include "settings/CCpuSpeedPowerSetting.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/WmiBrightnessLevels.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;
using setting_fixture::kTestSetting;
using setting_fixture::kTestSubgroup;
using setting_fixture::Str;

// Drives index settings against the simulated power schemes. A test plants a scheme index or
// catalog entry, binds a setting with SetScheme, and then compares the returned item, the stored
// index or the log of power calls. Three numbers must be kept apart throughout: an item's position
// in the list, its possible-value index, which is what a scheme stores, and its value. The call
// log is cleared just before the calls under test, because building and binding a setting may add
// records of its own.
const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;

class IndexSettingTest : public setting_fixture::SettingTest {
 protected:
  // The lid-close action: Do nothing, Sleep, Hibernate, Shut down (values 0 to 3).
  static CRegularIndexPowerSetting LidClose() {
    return CRegularIndexPowerSetting(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION));
  }
  // Gives 0xDEADBEEF when the scheme holds nothing for the test setting, so a write that never
  // happened cannot pass for a small index.
  static DWORD TestScheme(Line line) { return Scheme(line, kBalanced, kTestSubgroup, kTestSetting); }
  // ASSERT_TRUE in a void helper returns from the helper only. The calling test records the
  // failure and goes on.
  static void SetTestScheme(Line line, DWORD index) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, kBalanced, kTestSubgroup, kTestSetting, index));
  }
  // Walks the list by position, so after a removal the place of a name in the result is no longer
  // its possible-value index.
  static std::vector<std::u16string> Names(const CIndexPowerSetting& setting) {
    std::vector<std::u16string> names;
    for (INT_PTR i = 0; i < setting.GetItems().GetSize(); ++i) names.push_back(Str(setting.GetItems()[i]->GetName()));
    return names;
  }
};

TEST_F(IndexSettingTest, TheListEndsAtTheFirstPossibleValueWithoutAName) {
  const CRegularIndexPowerSetting lid = LidClose();
  EXPECT_EQ(Names(lid), (std::vector<std::u16string>{u"Do nothing", u"Sleep", u"Hibernate", u"Shut down"}));

  // The blank third name ends the list. "D" is dropped with it, although it has both a name and a
  // value.
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"A", u"B", u"", u"D"}, {0, 1, 2, 3});
  const CRegularIndexPowerSetting cut(G(kTestSubgroup), G(kTestSetting));
  EXPECT_EQ(Names(cut), (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(IndexSettingTest, ASettingWithoutAFirstNameHasNoItemsAndIsNotAvailable) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"", u"B"}, {0, 1});
  // A stored index of 0 makes the read itself succeed, so the invalid item below can only come
  // from the empty list.
  SetTestScheme(Line::Dc, 0);
  CRegularIndexPowerSetting setting(G(kTestSubgroup), G(kTestSetting));
  setting.SetScheme(G(kBalanced));
  EXPECT_EQ(setting.GetItems().GetSize(), 0);
  EXPECT_FALSE(setting.IsAvailable());
  EXPECT_EQ(setting.GetDcItem(), CInvalidIndexItem::Shared());
}

TEST_F(IndexSettingTest, AvailabilityByAttributesAndName) {
  const std::u16string key = emu::powrprof::SettingKey(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
  CRegularIndexPowerSetting lid = LidClose();
  EXPECT_TRUE(lid.IsAvailable());
  struct Case {
    DWORD attributes;
    bool available;
  };
  // Attribute 1 alone hides the setting. In 3 = 1 | 2 the bit worth 2 outweighs it, so 3 is
  // available just as 2 and 0 are.
  for (const Case c : {Case{1, false}, Case{3, true}, Case{2, true}, Case{0, true}}) {
    SCOPED_TRACE(c.attributes);
    ASSERT_TRUE(emu::registry::SetDword(key, u"Attributes", c.attributes));
    EXPECT_EQ(lid.IsAvailable() != FALSE, c.available);
  }
  // Attributes go back to 0 so that the failed name read is the only thing left that can make the
  // setting unavailable.
  ASSERT_TRUE(emu::registry::SetDword(key, u"Attributes", 0));
  emu::powrprof::FailNextCalls("PowerReadFriendlyName", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(lid.IsAvailable());
  // A missing library is not treated like a failed name read: with nothing to ask, the setting
  // counts as available.
  emu::powrprof::RemoveLibrary();
  EXPECT_TRUE(lid.IsAvailable());
}

TEST_F(IndexSettingTest, ItemsOfTheBoundScheme) {
  CRegularIndexPowerSetting lid = LidClose();
  lid.SetScheme(G(kBalanced));
  // The two lines get different indexes, 3 and 2, so a read from the wrong line would show up as
  // the wrong name.
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, 3));
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, 2));
  EXPECT_EQ(Str(lid.GetAcItem()->GetName()), u"Shut down");
  EXPECT_EQ(Str(lid.GetDcItem()->GetName()), u"Hibernate");

  // An index the list does not have, and a failed read, give the invalid item.
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, 4));
  EXPECT_EQ(lid.GetDcItem(), CInvalidIndexItem::Shared());
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(lid.GetAcItem(), CInvalidIndexItem::Shared());
  // The planted failure covers one call. This read finds index 3 again, which shows that a failed
  // read leaves nothing behind in the setting.
  EXPECT_EQ(Str(lid.GetAcItem()->GetName()), u"Shut down");

  // Without the library the index counts as 0.
  emu::powrprof::RemoveLibrary();
  // The scheme still held 3 for AC, yet the first item comes back. A caller cannot tell this
  // answer from a genuine index 0.
  EXPECT_EQ(lid.GetAcItem(), lid.GetItems()[0]);
}

TEST_F(IndexSettingTest, AFreshSettingPassesNoScheme) {
  CRegularIndexPowerSetting lid = LidClose();
  // The log is cleared after construction, so the two records expected below are exactly the one
  // read and the one write.
  emu::powrprof::ClearCallLog();
  lid.GetDcItem();
  lid.WriteAcIndex(1);
  const auto log = emu::powrprof::CallLog();
  ASSERT_EQ(log.size(), 2u);
  // Before SetScheme has been called, both directions hand the power functions no scheme at all,
  // rather than a zero GUID or the active one.
  EXPECT_FALSE(log[0].scheme.has_value());
  EXPECT_FALSE(log[1].scheme.has_value());
}

TEST_F(IndexSettingTest, WritesByIndex) {
  CRegularIndexPowerSetting lid = LidClose();
  lid.SetScheme(G(kBalanced));
  ASSERT_TRUE(lid.WriteDcIndex(3));
  EXPECT_EQ(Scheme(Line::Dc, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 3u);
  ASSERT_TRUE(lid.WriteAcIndex(0));
  EXPECT_EQ(Scheme(Line::Ac, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION), 0u);

  emu::powrprof::ClearCallLog();
  // The list has indexes 0 to 3, so 4 is refused before any write function is reached, as the
  // empty log shows.
  EXPECT_FALSE(lid.WriteDcIndex(4));
  EXPECT_TRUE(Calls("PowerWrite").empty());

  emu::powrprof::FailNextCalls("PowerWriteDCValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(lid.WriteDcIndex(1));
  // An access error makes the write fail, but a policy on the setting does not: the same call with
  // the same index now reports success.
  emu::powrprof::SetPolicyManaged(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
  EXPECT_TRUE(lid.WriteDcIndex(1));
  // One missing export in a library that is present counts as a failure, while a library missing
  // altogether counts as success.
  emu::powrprof::RemoveExport("PowerWriteACValueIndex");
  EXPECT_FALSE(lid.WriteAcIndex(1));
  emu::powrprof::RemoveLibrary();
  EXPECT_TRUE(lid.WriteAcIndex(2));
  // The range check does not depend on the library: index 4 is still refused where index 2 was
  // just accepted.
  EXPECT_FALSE(lid.WriteAcIndex(4));
}

// Whatever turns an index into what the scheme stores, an index without an
// item is never written as some other value.
TEST_F(IndexSettingTest, EveryIndexSettingRefusesAnIndexPastItsListAndWritesNothing) {
  // The levels must be in place before the brightness settings are made in the loop below.
  CUIntArray levels;
  for (UINT level : {0u, 20u, 40u, 60u, 80u, 100u}) levels.Add(level);
  ReplaceWmiBrightnessLevels(levels);
  struct Case {
    const char* setting;
    // Holds a factory instead of a ready object, so each setting is built inside the loop and
    // starts fresh for its own case.
    std::function<std::unique_ptr<CIndexPowerSetting>()> make;
  };
  const Case cases[] = {
      {"lid close",
       [] {
         return std::make_unique<CRegularIndexPowerSetting>(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION));
       }},
      {"processor speed", [] { return std::make_unique<CCpuSpeedPowerSetting>(); }},
      {"brightness", [] { return std::make_unique<CBrightnessPowerSetting>(); }},
      {"dimmed brightness",
       [] { return std::make_unique<CBrightnessPowerSetting>(G(GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::unique_ptr<CIndexPowerSetting> setting = c.make();
    setting->SetScheme(G(kBalanced));
    const UINT count = static_cast<UINT>(setting->GetItems().GetSize());
    ASSERT_GT(count, 0u);
    // The last valid index is written first to prove that the setting can write at all; the
    // refusals below are then due to the range. The log is cleared afterwards so that this write
    // is not counted.
    ASSERT_TRUE(setting->WriteDcIndex(count - 1));
    emu::powrprof::ClearCallLog();
    // 20 is also one of the planted brightness levels, so a setting that took a level for an index
    // would be caught. 0xFFFFFFFF would turn into -1 in a signed comparison and slip under the
    // upper bound.
    for (UINT past : {count, count + 1, 20u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(past);
      EXPECT_FALSE(setting->WriteDcIndex(past));
      EXPECT_FALSE(setting->WriteAcIndex(past));
    }
    EXPECT_TRUE(Calls("PowerWrite").empty());
  }
  // The levels outlive the test object, so they are emptied here to keep them from reaching later
  // tests in the same process.
  ReplaceWmiBrightnessLevels(CUIntArray());
}

TEST_F(IndexSettingTest, WritesByValueWriteTheIndexOfTheItem) {
  // The values 10, 20 and 30 share no number with the indexes 0 to 2, so a mix-up of the two
  // cannot go unnoticed. Writing value 30 must store index 2.
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"Ten", u"Twenty", u"Thirty"}, {10, 20, 30});
  CRegularIndexPowerSetting setting(G(kTestSubgroup), G(kTestSetting));
  setting.SetScheme(G(kBalanced));
  ASSERT_TRUE(setting.WriteAcValue(30));
  EXPECT_EQ(TestScheme(Line::Ac), 2u);
  ASSERT_TRUE(setting.WriteDcValue(20));
  EXPECT_EQ(TestScheme(Line::Dc), 1u);

  emu::powrprof::ClearCallLog();
  // 2 is a valid index but the value of no item, so a write by value refuses it and sends nothing.
  EXPECT_FALSE(setting.WriteAcValue(2));
  EXPECT_TRUE(Calls("PowerWrite").empty());

  // 99 is a marker: a failed search must leave the caller's variable untouched. The 0 searched for
  // first is an index here, not a value.
  UINT index = 99;
  EXPECT_FALSE(setting.FindIndexOfValue(0, &index));
  EXPECT_EQ(index, 99u);
  EXPECT_TRUE(setting.FindIndexOfValue(10, &index));
  EXPECT_EQ(index, 0u);
}

// After a removal the list positions close up, but every index stays the
// operating system's possible-value index.
TEST_F(IndexSettingTest, RemovedItemsLeaveTheOthersTheirIndexes) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"Ten", u"Twenty", u"Thirty", u"Forty"}, {10, 20, 30, 40});
  CRegularIndexPowerSetting setting(G(kTestSubgroup), G(kTestSetting));
  setting.SetScheme(G(kBalanced));
  // Removes index 1. Positions 0, 1 and 2 now hold the items with indexes 0, 2 and 3.
  setting.RemoveItemByValue(20);
  ASSERT_EQ(Names(setting), (std::vector<std::u16string>{u"Ten", u"Thirty", u"Forty"}));

  struct ReadCase {
    DWORD schemeIndex;
    const char16_t* name;
  };
  for (const ReadCase c : {ReadCase{0, u"Ten"}, ReadCase{1, u""}, ReadCase{2, u"Thirty"}, ReadCase{3, u"Forty"}}) {
    SCOPED_TRACE(c.schemeIndex);
    SetTestScheme(Line::Dc, c.schemeIndex);
    EXPECT_EQ(Str(setting.GetDcItem()->GetName()), c.name);
    // The invalid item returned for the removed index 1 reports index 0, so GetIndex alone cannot
    // tell it from the first item.
    EXPECT_EQ(setting.GetDcItem()->GetIndex(), c.schemeIndex == 1 ? 0u : c.schemeIndex);
  }

  // Index 3 is past the last list position, 2, but "Forty" still carries it, so the check has to
  // look at the items' indexes and not at the list size.
  ASSERT_TRUE(setting.WriteAcIndex(3));
  EXPECT_EQ(TestScheme(Line::Ac), 3u);
  // Position 1 is taken by "Thirty", but no item carries index 1 any more. The write is refused
  // and AC keeps its 3.
  EXPECT_FALSE(setting.WriteAcIndex(1));
  EXPECT_EQ(TestScheme(Line::Ac), 3u);
  // "Forty" sits at position 2, yet its own index 3 must reach the scheme.
  ASSERT_TRUE(setting.WriteDcValue(40));
  EXPECT_EQ(TestScheme(Line::Dc), 3u);
  EXPECT_FALSE(setting.WriteDcValue(20));

  setting.RemoveItemByValue(77);
  EXPECT_EQ(setting.GetItems().GetSize(), 3);
}

TEST_F(IndexSettingTest, ItemsWithTheSameValueAreAllRemoved) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"A", u"B", u"C"}, {5, 6, 5});
  CRegularIndexPowerSetting setting(G(kTestSubgroup), G(kTestSetting));
  // The matches are the first and the last item, so the removal has to go on after its first hit
  // while the list shrinks.
  setting.RemoveItemByValue(5);
  EXPECT_EQ(Names(setting), (std::vector<std::u16string>{u"B"}));
}

TEST_F(IndexSettingTest, ADetachedSettingReadsItsPendingIndexes) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"A", u"B", u"C"}, {0, 1, 2});
  CRegularIndexPowerSetting setting(G(kTestSubgroup), G(kTestSetting));
  setting.SetScheme(MissingSchemeGuid());
  emu::powrprof::ClearCallLog();
  // Nothing has been set as pending yet, so pending indexes start at 0, which is "A" here.
  EXPECT_EQ(Str(setting.GetDcItem()->GetName()), u"A");
  setting.SetPendingDc(2);
  setting.SetPendingAc(1);
  EXPECT_EQ(Str(setting.GetDcItem()->GetName()), u"C");
  EXPECT_EQ(Str(setting.GetAcItem()->GetName()), u"B");
  // A pending index is not refused when it is set. 3 is past this list of three, and that only
  // shows when the item is read.
  setting.SetPendingDc(3);
  EXPECT_EQ(setting.GetDcItem(), CInvalidIndexItem::Shared());
  EXPECT_TRUE(Calls("PowerReadACValueIndex").empty());
  EXPECT_TRUE(Calls("PowerReadDCValueIndex").empty());

  // Writes are not redirected: they address the marker, which is no scheme.
  emu::powrprof::ClearCallLog();
  // 1 is a valid index, so the call gets as far as the power function and fails there, not at the
  // range check.
  EXPECT_FALSE(setting.WriteAcIndex(1));
  const auto log = emu::powrprof::CallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].function, "PowerWriteACValueIndex");
  ASSERT_TRUE(log[0].scheme.has_value());
  EXPECT_TRUE(IsEqualGUID(*log[0].scheme, MissingSchemeGuid().Value()));
}

TEST_F(IndexSettingTest, CollectedValuesReachARealSchemeAcFirst) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"A", u"B", u"C"}, {0, 1, 2});
  CRegularIndexPowerSetting detached(G(kTestSubgroup), G(kTestSetting));
  detached.SetScheme(MissingSchemeGuid());
  detached.SetPendingAc(2);
  detached.SetPendingDc(1);

  CRegularIndexPowerSetting attached(G(kTestSubgroup), G(kTestSetting));
  attached.SetScheme(G(kBalanced));
  // Only pending values move over. The target keeps its own scheme, so ApplyPending writes to
  // kBalanced and not to the marker.
  detached.CopyPendingTo(attached);
  emu::powrprof::ClearCallLog();
  attached.ApplyPending();
  EXPECT_EQ(Calls("PowerWrite"), (std::vector<std::string>{"PowerWriteACValueIndex", "PowerWriteDCValueIndex"}));
  EXPECT_EQ(TestScheme(Line::Ac), 2u);
  EXPECT_EQ(TestScheme(Line::Dc), 1u);
}

TEST_F(IndexSettingTest, CopyPendingToSetsAcBeforeDc) {
  class Recorder : public CRegularIndexPowerSetting {
   public:
    Recorder() : CRegularIndexPowerSetting(G(kTestSubgroup), G(kTestSetting)) {}
    // The overrides do not call the base class; they only note the line and the index in the order
    // the calls arrive.
    void SetPendingAc(UINT index) override { calls.push_back("AC " + std::to_string(index)); }
    void SetPendingDc(UINT index) override { calls.push_back("DC " + std::to_string(index)); }
    std::vector<std::string> calls;
  };
  CRegularIndexPowerSetting source = LidClose();
  // DC is set first on purpose: the AC-first order seen in the target must then come from
  // CopyPendingTo, not from the order of these calls. The source has no scheme bound, and copying
  // does not need one.
  source.SetPendingDc(3);
  source.SetPendingAc(2);
  Recorder target;
  source.CopyPendingTo(target);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"AC 2", "DC 3"}));
}

}  // namespace
