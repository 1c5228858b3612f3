// How a battery-life group walks its items: the list order, the switch in
// both directions with the Result values linking them, and the saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battery_life_fakes.h"
#include "emu/registry.h"

namespace {

using battery_life_fakes::CallLog;
using battery_life_fakes::FakeGroup;
using battery_life_fakes::FakeItem;
using battery_life_fakes::kUserKey;
using battery_life_fakes::kUserResultKey;
using testing::ElementsAre;
using testing::IsEmpty;

std::optional<DWORD> Result(const char16_t* name) {
  const auto value = emu::registry::GetValue(kUserResultKey, name);
  // A missing value or one of another size gives nullopt, so a comparison with a number fails
  // instead of taking it for 0.
  if (!value || value->data.size() != 4) return std::nullopt;
  return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
}

class BatteryLifeGroup : public testing::Test {
 protected:
  void SetUp() override { CallLog().clear(); }
  FakeGroup group_;
};

TEST_F(BatteryLifeGroup, ListsItsItemsByPlaceWhateverTheOrderTheyWereBuiltIn) {
  group_.Add(u"B", 1);
  group_.Add(u"C", 2);
  group_.Add(u"A", 0);
  ASSERT_EQ(group_.GetItemCount(), 3);
  EXPECT_EQ(std::u16string(group_.GetItem(0)->GetValueName()), u"A");
  EXPECT_EQ(std::u16string(group_.GetItem(1)->GetValueName()), u"B");
  EXPECT_EQ(std::u16string(group_.GetItem(2)->GetValueName()), u"C");
}

TEST_F(BatteryLifeGroup, SwitchOnFromOffSavesThenAppliesAndRecordsEachOutcome) {
  struct Case {
    const char* what;
    bool capable;
    DWORD enabled;
    bool saves;
    bool applies;
    std::vector<std::string> calls;
    DWORD result;
  };
  // The item is saved in all rows, even when it is disabled or not capable. Because the fake logs
  // Apply only while enabled, the missing "Apply X" in the enabled row with a failed save shows
  // that the group skipped the call: without a saved original there would be nothing to go back
  // to.
  const Case cases[] = {
      {"applied", true, 1, true, true, {"Save X", "Apply X"}, kEblResultApplied},
      {"save fails: not applied", true, 1, false, true, {"Save X"}, kEblResultFailed},
      {"apply fails", true, 1, true, false, {"Save X", "Apply X"}, kEblResultFailed},
      {"not enabled: nothing to do", true, 0, true, true, {"Save X"}, kEblResultDone},
      {"not capable: never enabled, Result 0", false, 1, true, true, {"Save X"}, kEblResultFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows reuse the same value names, so results of the row before would otherwise still be
    // there.
    emu::registry::DeleteKeyTree(u"HKCU\\SOFTWARE");
    CallLog().clear();
    FakeGroup group;
    FakeItem& item = group.Add(u"X", 0);
    // A healthy second item shows that a failure of the first does not end the walk.
    FakeItem& next = group.Add(u"Next", 1);
    item.capable = c.capable;
    item.saves = c.saves;
    item.applies = c.applies;
    item.Enable(c.enabled);
    next.Enable(1);

    // The first argument is the wanted mode, the second the mode before the call. The result is
    // TRUE even in the rows where an item fails; failures are told by the Result values.
    EXPECT_TRUE(group.Switch(TRUE, FALSE));
    std::vector<std::string> expected = c.calls;
    expected.push_back("Save Next");
    expected.push_back("Apply Next");
    EXPECT_EQ(CallLog(), expected);
    EXPECT_EQ(Result(u"X"), c.result);
    EXPECT_EQ(Result(u"Next"), kEblResultApplied);
  }
}

TEST_F(BatteryLifeGroup, SwitchOnWhileOnKeepsTheOriginalsOfAppliedItemsAndSavesForNewOnes) {
  FakeItem& applied = group_.Add(u"Applied", 0);
  FakeItem& newlyEnabled = group_.Add(u"New", 1);
  applied.Enable(1);
  applied.PrimeResult(kEblResultApplied);
  newlyEnabled.Enable(1);
  newlyEnabled.PrimeResult(kEblResultDone);

  // An item whose Result says applied is not saved again, since that would record the mode's own
  // setting as the original. The other one was idle so far, so it is saved first.
  group_.Switch(TRUE, TRUE);
  EXPECT_THAT(CallLog(), ElementsAre("Apply Applied", "Save New", "Apply New"));
  EXPECT_EQ(Result(u"Applied"), kEblResultApplied);
  EXPECT_EQ(Result(u"New"), kEblResultApplied);
}

TEST_F(BatteryLifeGroup, AnAppliedItemStaysToBeRestoredWhenItIsDisabledOrFailsWhileTheModeIsOn) {
  FakeItem& disabled = group_.Add(u"Disabled", 0);
  FakeItem& failing = group_.Add(u"Failing", 1);
  disabled.Enable(1);
  failing.Enable(1);
  group_.Switch(TRUE, FALSE);
  disabled.Enable(0);
  failing.applies = false;
  group_.Switch(TRUE, TRUE);
  // Result stays at applied although the second switch did not apply either item successfully.
  // Switching off goes by this value, so writing done or failed here would leave the earlier
  // change in place for good.
  EXPECT_EQ(Result(u"Disabled"), kEblResultApplied);
  EXPECT_EQ(Result(u"Failing"), kEblResultApplied);

  CallLog().clear();
  group_.Switch(FALSE, TRUE);
  EXPECT_THAT(CallLog(), ElementsAre("Restore Disabled", "Restore Failing"));
}

TEST_F(BatteryLifeGroup, SwitchOffRestoresWhatWasAppliedOnlyOnce) {
  FakeItem& applied = group_.Add(u"Applied", 0);
  FakeItem& failedOn = group_.Add(u"FailedOn", 1);
  FakeItem& idle = group_.Add(u"Idle", 2);
  FakeItem& badRestore = group_.Add(u"BadRestore", 3);
  applied.PrimeResult(kEblResultApplied);
  failedOn.PrimeResult(kEblResultFailed);
  idle.PrimeResult(kEblResultDone);
  badRestore.PrimeResult(kEblResultApplied);
  badRestore.restores = false;
  for (FakeItem* item : {&applied, &failedOn, &idle, &badRestore}) item->Enable(1);

  // Items that are not marked as applied are set to done without a Restore call, whatever their
  // enabled value says.
  group_.Switch(FALSE, TRUE);
  EXPECT_THAT(CallLog(), ElementsAre("Restore Applied", "Restore BadRestore"));
  EXPECT_EQ(Result(u"Applied"), kEblResultDone);
  EXPECT_EQ(Result(u"FailedOn"), kEblResultDone);
  EXPECT_EQ(Result(u"Idle"), kEblResultDone);
  EXPECT_EQ(Result(u"BadRestore"), kEblResultFailed);

  CallLog().clear();
  // The failed restore left Result at failed and not at applied, so it is not tried a second time
  // and the value settles at done.
  group_.Switch(FALSE, FALSE);
  EXPECT_THAT(CallLog(), IsEmpty());
  EXPECT_EQ(Result(u"BadRestore"), kEblResultDone);
}

TEST_F(BatteryLifeGroup, ANonCapableItemAlwaysWritesResultZero) {
  FakeItem& item = group_.Add(u"Absent", 0);
  item.capable = false;
  // A leftover from a time when the item was capable: it reads as 0, causes no Restore and is
  // overwritten with 0 by the switch.
  item.PrimeResult(kEblResultApplied);
  EXPECT_EQ(item.GetResult(), 0u);
  EXPECT_EQ(item.IsEnabled(), 0u);
  EXPECT_FALSE(item.SetEnabled(1));
  EXPECT_FALSE(emu::registry::GetValue(kUserKey, u"Absent"));
  group_.Switch(FALSE, TRUE);
  EXPECT_EQ(Result(u"Absent"), 0u);
  EXPECT_THAT(CallLog(), IsEmpty());
}

TEST_F(BatteryLifeGroup, TheSavingCountsEnabledEstimableItemsAndAnyItemMakesTheGroupCapableOrEstimable) {
  EXPECT_FALSE(group_.IsCapable());
  EXPECT_FALSE(group_.IsEstimable());
  EXPECT_EQ(group_.GetSavedPower(), 0u);

  FakeItem& counted = group_.Add(u"Counted", 0);
  FakeItem& notEnabled = group_.Add(u"NotEnabled", 1);
  FakeItem& notEstimable = group_.Add(u"NotEstimable", 2);
  counted.power = 300;
  counted.Enable(1);
  notEnabled.power = 1000;
  notEstimable.power = 2000;
  notEstimable.estimable = false;
  notEstimable.Enable(1);
  // Of 300, 1000 and 2000 only the first counts, as the second item is not enabled and the third
  // not estimable.
  EXPECT_EQ(group_.GetSavedPower(), 300u);

  counted.capable = false;
  counted.estimable = false;
  EXPECT_TRUE(group_.IsCapable());
  // The one estimable item left is not enabled, so the group's answer does not depend on the
  // enabled values, unlike the saving.
  EXPECT_TRUE(group_.IsEstimable());
  notEnabled.capable = false;
  notEnabled.estimable = false;
  notEstimable.capable = false;
  EXPECT_FALSE(group_.IsCapable());
  EXPECT_FALSE(group_.IsEstimable());
}

}  // namespace
