// Setting items: the index items' names and values, the value items' reads,
// writes, range and unit, the minutes presentation and the shared invalid items.
#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CInvalidValueItem.h"
#include "settings/CMinuteItem.h"
#include "settings/CRegularIndexItem.h"
#include "settings/CRegularValueItem.h"
#include "settings/CResourceIndexItem.h"
#include "settings/CreateValueItem.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;
using setting_fixture::kTestSetting;
using setting_fixture::kTestSubgroup;
using setting_fixture::Str;

class ItemTest : public setting_fixture::SettingTest {};

TEST_F(ItemTest, RegularIndexItemsReadTheirPossibleValue) {
  // The name and value are looked up in the setting's list of possible values, by subgroup,
  // setting and index.
  const CRegularIndexItem hibernate(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION), 2);
  EXPECT_TRUE(hibernate.IsValid());
  EXPECT_EQ(Str(hibernate.GetName()), u"Hibernate");
  EXPECT_EQ(hibernate.GetIndex(), 2u);
  EXPECT_EQ(hibernate.GetValue(), 2u);

  // An index without a possible value is not refused at construction. The item keeps it and
  // reports itself invalid, with an empty name and value 0.
  const CRegularIndexItem past(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION), 4);
  EXPECT_FALSE(past.IsValid());
  EXPECT_EQ(Str(past.GetName()), u"");
  EXPECT_EQ(past.GetIndex(), 4u);
  EXPECT_EQ(past.GetValue(), 0u);
}

TEST_F(ItemTest, APossibleValueThatIsNoDwordIsZero) {
  AddIndexSetting(kTestSubgroup, kTestSetting, {u"Zero", u"Seven"}, {0, 7});
  const CRegularIndexItem seven(G(kTestSubgroup), G(kTestSetting), 1);
  EXPECT_EQ(seven.GetValue(), 7u);
  const std::u16string possible = emu::powrprof::SettingKey(kTestSubgroup, kTestSetting) + u"\\PossibleValues\\1";
  // The item was made before this change and still answers differently afterwards, so GetValue
  // reads the registry on each call.
  ASSERT_TRUE(emu::registry::SetString(possible, u"SettingValue", u"7"));
  EXPECT_EQ(seven.GetValue(), 0u);
  // These are the same four bytes as the number 7, yet the answer is 0: the type has to be a
  // DWORD, a matching size is not enough.
  ASSERT_TRUE(emu::registry::SetValue(possible, u"SettingValue", REG_BINARY, {7, 0, 0, 0}));
  EXPECT_EQ(seven.GetValue(), 0u);
}

TEST_F(ItemTest, WithoutThePowerLibraryIndexItemsAreEmpty) {
  emu::powrprof::RemoveLibrary();
  const CRegularIndexItem item(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION), 1);
  EXPECT_FALSE(item.IsValid());
  EXPECT_EQ(item.GetValue(), 0u);
}

TEST_F(ItemTest, ResourceItemsAreNamedByTheLanguageLibrary) {
  // Without the language library the item has no name but is still valid, unlike a regular index
  // item, whose validity depends on its possible value.
  const CResourceIndexItem before(810, 4, 9);
  EXPECT_EQ(Str(before.GetName()), u"");
  EXPECT_TRUE(before.IsValid());
  UseResourceTexts();
  // A second item is made instead of asking the first again, so the test does not settle whether a
  // name is loaded at construction or on request.
  const CResourceIndexItem item(810, 4, 9);
  EXPECT_EQ(Str(item.GetName()), u"Integrated GPU");
  EXPECT_EQ(item.GetIndex(), 4u);
  EXPECT_EQ(item.GetValue(), 9u);
  // An id missing from the library also gives an empty name and no error.
  EXPECT_EQ(Str(CResourceIndexItem(999, 0, 0).GetName()), u"");
}

TEST_F(ItemTest, RegularValueItemsReadAndWriteTheSchemesNumber) {
  CRegularValueItem brightness(G(GUID_VIDEO_SUBGROUP), G(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS));
  // Nothing has been read from a scheme yet, so the value is 0. Range, increment and unit are
  // there already because they belong to the setting and not to a scheme.
  EXPECT_EQ(brightness.GetValue(), 0u);
  EXPECT_EQ(brightness.GetMin(), 0u);
  EXPECT_EQ(brightness.GetMax(), 100u);
  EXPECT_EQ(brightness.GetIncrement(), 1u);
  EXPECT_EQ(Str(brightness.GetUnits(12345)), u"%");

  const CGuid saver = G(GUID_MAX_POWER_SAVINGS);
  ASSERT_TRUE(brightness.ReadDc(saver));
  EXPECT_EQ(brightness.GetValue(), 40u);
  EXPECT_EQ(Str(brightness.GetName()), u"40 %");
  EXPECT_TRUE(brightness.IsValid());
  // The item has a single value for both sources. This read replaces the 40 from DC, so callers
  // have to take the value before reading the other side.
  ASSERT_TRUE(brightness.ReadAc(saver));
  EXPECT_EQ(brightness.GetValue(), 50u);

  // Changes the item only; the scheme gets 65 with WriteDc, and its AC side stays at 50.
  brightness.SetValue(65);
  ASSERT_TRUE(brightness.WriteDc(saver));
  EXPECT_EQ(Scheme(Line::Dc, GUID_MAX_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS),
            65u);
  EXPECT_EQ(Scheme(Line::Ac, GUID_MAX_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS),
            50u);
}

TEST_F(ItemTest, ValueItemFailures) {
  CRegularValueItem brightness(G(GUID_VIDEO_SUBGROUP), G(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS));
  brightness.SetValue(33);
  // A scheme that does not exist cannot be read; the value stays.
  EXPECT_FALSE(brightness.ReadAc(MissingSchemeGuid()));
  EXPECT_EQ(brightness.GetValue(), 33u);

  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(brightness.WriteAc(G(GUID_TYPICAL_POWER_SAVINGS)));

  // A setting under policy management reports a successful write. The test does not check whether
  // the number was stored.
  emu::powrprof::SetPolicyManaged(GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS);
  EXPECT_TRUE(brightness.WriteAc(G(GUID_TYPICAL_POWER_SAVINGS)));

  // From here on each step takes more of the library away, so the order matters. A missing
  // function is a failure, while a library missing altogether, as below, counts as success with
  // nothing done.
  emu::powrprof::RemoveExport("PowerReadDCValueIndex");
  EXPECT_FALSE(brightness.ReadDc(G(GUID_TYPICAL_POWER_SAVINGS)));

  emu::powrprof::RemoveLibrary();
  EXPECT_TRUE(brightness.ReadDc(G(GUID_TYPICAL_POWER_SAVINGS)));
  // Still the 33 set at the start: neither the failed reads nor the one without a library touched
  // the value.
  EXPECT_EQ(brightness.GetValue(), 33u);
  EXPECT_TRUE(brightness.WriteDc(G(GUID_TYPICAL_POWER_SAVINGS)));
  EXPECT_EQ(brightness.GetMax(), 0u);
  EXPECT_EQ(Str(brightness.GetUnits(0)), u"");
}

TEST_F(ItemTest, MinuteItemsShowMinutesOverTheSchemesSeconds) {
  UseResourceTexts();
  struct Case {
    DWORD seconds;
    UINT minutes;
    const char16_t* name;
  };
  // The value is whole minutes, rounded down: 90 seconds give 1 and the name "1 minute". Below a
  // minute the value is 0 but the name still shows the seconds, so 30 reads "30 Seconds", and only
  // a true 0 is "Never".
  const Case cases[] = {
      {0, 0, u"Never"},     {30, 0, u"30 Seconds"}, {59, 0, u"59 Seconds"},   {60, 1, u"1 minute"},
      {90, 1, u"1 minute"}, {150, 2, u"2 minutes"}, {600, 10, u"10 minutes"},
  };
  std::unique_ptr<CValueItem> item = CreateValueItem(G(GUID_VIDEO_SUBGROUP), G(GUID_VIDEO_POWERDOWN_TIMEOUT), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP,
                                              GUID_VIDEO_POWERDOWN_TIMEOUT, c.seconds));
    ASSERT_TRUE(item->ReadAc(G(GUID_TYPICAL_POWER_SAVINGS)));
    EXPECT_EQ(item->GetValue(), c.minutes);
    EXPECT_EQ(Str(item->GetName()), c.name);
    EXPECT_TRUE(item->IsValid());
  }
  // 71582788 minutes, the most whose seconds still fit in a DWORD. One more would wrap around when
  // multiplied by 60.
  EXPECT_EQ(item->GetMax(), 0xFFFFFFFFu / 60);
  // FormatValue takes minutes and does not depend on the stored time-out, which is 600 seconds at
  // this point.
  EXPECT_EQ(Str(item->FormatValue(0)), u"Never");
  EXPECT_EQ(Str(item->FormatValue(3)), u"3 minutes");
}

TEST_F(ItemTest, TheValueItemKindDecidesTheUnitWritten) {
  struct Case {
    UINT kind;
    DWORD written;
  };
  // The setting is the same each time, so the kind alone decides. Kind 1 treats the 5 as minutes
  // and writes 5 * 60 = 300; kinds 0 and 2 write 5 as it is.
  for (const Case c : {Case{0, 5}, Case{1, 300}, Case{2, 5}}) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CValueItem> item = CreateValueItem(G(GUID_VIDEO_SUBGROUP), G(GUID_VIDEO_POWERDOWN_TIMEOUT), c.kind);
    EXPECT_EQ(item->GetValue(), 0u);
    item->SetValue(5);
    EXPECT_EQ(item->GetValue(), 5u);
    ASSERT_TRUE(item->WriteAc(G(GUID_TYPICAL_POWER_SAVINGS)));
    EXPECT_EQ(Scheme(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT),
              c.written);
  }
}

TEST_F(ItemTest, TheInvalidItemsHoldNothingAndDoNothing) {
  CInvalidIndexItem* index = CInvalidIndexItem::Shared();
  EXPECT_FALSE(index->IsValid());
  EXPECT_EQ(Str(index->GetName()), u"");
  EXPECT_EQ(index->GetIndex(), 0u);
  EXPECT_EQ(index->GetValue(), 0u);

  CInvalidValueItem* value = CInvalidValueItem::Shared();
  // The item is shared by the whole process, so it must drop the value. If it kept 42, every other
  // user of the item would see it.
  value->SetValue(42);
  EXPECT_EQ(value->GetValue(), 0u);
  EXPECT_FALSE(value->IsValid());
  // All four calls return FALSE, unlike a regular item without the power library, which reports
  // success.
  EXPECT_FALSE(value->ReadDc(G(GUID_TYPICAL_POWER_SAVINGS)));
  EXPECT_FALSE(value->ReadAc(G(GUID_TYPICAL_POWER_SAVINGS)));
  EXPECT_FALSE(value->WriteDc(G(GUID_TYPICAL_POWER_SAVINGS)));
  EXPECT_FALSE(value->WriteAc(G(GUID_TYPICAL_POWER_SAVINGS)));
  EXPECT_EQ(Str(value->FormatValue(5)), u"");
  // The failures come from the item itself: no power function was called on the way.
  EXPECT_TRUE(Calls("Power").empty());
}

// The first use must happen in a process where nothing has used the items yet.
TEST(SharedInvalidItems, ParallelFirstUsesMakeOneItemEach) {
  // In this style the child process runs the test program anew and enters only this test, so the
  // shared items do not exist yet. A plain fork would inherit any that earlier tests had made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr int kThreads = 16;
        std::vector<CInvalidIndexItem*> indexItems(kThreads);
        std::vector<CInvalidValueItem*> valueItems(kThreads);
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
          // The index is captured by value because the loop changes it while threads are starting.
          // The vectors already have their full size, so each thread writes its own element and
          // nothing is moved.
          threads.emplace_back([&, i] {
            // Holds every thread until all 16 have arrived, so that the first calls to Shared
            // overlap as much as possible.
            start.arrive_and_wait();
            indexItems[i] = CInvalidIndexItem::Shared();
            valueItems[i] = CInvalidValueItem::Shared();
          });
        }
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < kThreads; ++i) {
          // Comparing with entry 0 is enough to show that all pointers are equal; the null checks
          // rule out that they agree on nothing.
          if (indexItems[i] == nullptr || indexItems[i] != indexItems[0] || valueItems[i] == nullptr ||
              valueItems[i] != valueItems[0]) {
            std::fprintf(stderr, "thread %d saw another item\n", i);
            // A failed expectation in the child would not reach the parent, so the result is
            // passed on as the exit code, which must be 0.
            std::exit(1);
          }
        }
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
