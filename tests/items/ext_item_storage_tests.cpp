// The one storage of extension values: decimal texts per scheme, their
// defaults, the apply-scheme template and the plain item.
#include <gtest/gtest.h>

#include <memory>

#include "item_fixture.h"
#include "items/CZoltPSExtItem.h"
#include "items/CZoltPseFANSpeed.h"
#include "items/CZoltPseLCDBrightIdle.h"
#include "notebook/firmware_library.h"
#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllQkpwr.h"

namespace {

using item_fixture::kBalanced;
using item_fixture::kNoScheme;

// Stored only, AC default 7 and DC default 1.
class StoredItem : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    item.SetSupported(7);
  }
  // The item gets no firmware or driver, so what the tests see comes from the registry texts and
  // the defaults alone.
  CZoltPseLCDBrightIdle item;
};

struct TextCase {
  const char16_t* text;
  INT expected;
};

class StoredText : public StoredItem, public testing::WithParamInterface<TextCase> {};

// Reads each text twice, by scheme index and through an open key. Both ways must convert alike.
TEST_P(StoredText, ConvertsAsTheRunTimeDoesWithinSixteenCharacters) {
  PutText(kBalanced, u"BRTNESS_WHEN_IDLE_AC", GetParam().text);
  // A char16_t pointer can't be printed as text to a narrow stream, so a failure shows its
  // address.
  EXPECT_EQ(item.ReadFromScheme(TRUE, kBalanced), GetParam().expected) << static_cast<const void*>(GetParam().text);
  HKEY key = OpenMirror(kBalanced);
  EXPECT_EQ(item.ReadFromKey(key, TRUE), GetParam().expected);
  RegCloseKey(key);
}

// Conversion skips leading blanks, takes a sign and stops at the first other character, so 5x is
// 5. Text without leading digits, as in x5, is 0 and not the default, whereas an empty text gives
// the AC default 7. Fifteen characters and the terminator fill the 32 bytes exactly and still
// convert.
INSTANTIATE_TEST_SUITE_P(Texts, StoredText,
                         testing::Values(TextCase{u"12", 12}, TextCase{u" -3", -3}, TextCase{u"+4", 4},
                                         TextCase{u"5x", 5}, TextCase{u"x5", 0}, TextCase{u"", 7},
                                         TextCase{u"000000000000042", 42},
                                         // 16 characters do not fit the 32 bytes with the terminator.
                                         TextCase{u"0000000000000042", 7}));

TEST_F(StoredItem, MissingValueGivesTheDefaultOfItsPowerSource) {
  PutText(kBalanced, u"BRTNESS_WHEN_IDLE_AC", u"12");
  EXPECT_EQ(item.ReadFromScheme(TRUE, kBalanced), 12);
  // A stored AC text doesn't stand in for the missing DC one; DC falls back to its own default.
  EXPECT_EQ(item.ReadFromScheme(FALSE, kBalanced), 1);
}

TEST_F(StoredItem, TextFillingTheBufferWithoutTerminatorGivesTheDefault) {
  // Sixteen characters without a terminator are exactly 32 bytes, so the data fits the buffer but
  // leaves no room to end the string. The default must come back, not 42.
  emu::registry::SetString(item_fixture::MirrorKey(item_fixture::kBalancedText), u"BRTNESS_WHEN_IDLE_DC",
                           u"0000000000000042", /*withTerminator=*/false);
  EXPECT_EQ(item.ReadFromScheme(FALSE, kBalanced), 1);
}

TEST_F(StoredItem, SchemeWithoutKeyReadsZeroNotTheDefault) {
  // A missing key and a missing value differ: without the scheme's key the answer is 0 for both
  // power sources, and the defaults 7 and 1 don't apply.
  EXPECT_EQ(item.ReadFromScheme(TRUE, kNoScheme), 0);
  EXPECT_EQ(item.ReadFromScheme(FALSE, kNoScheme), 0);
  EXPECT_EQ(CZoltPSExtItem::GetProhibitModification(kNoScheme), 0u);
}

TEST_F(StoredItem, SaveWritesDecimalTextsWithTheirTerminators) {
  HKEY key = OpenMirror(kBalanced, KEY_WRITE);
  // Negative values are kept with their sign. Each text here has two characters and a terminator,
  // which makes 3 * 2 = 6 bytes.
  item.Save(key, kBalanced, -1, 20);
  RegCloseKey(key);
  EXPECT_EQ(Text(kBalanced, u"BRTNESS_WHEN_IDLE_AC"), u"-1");
  EXPECT_EQ(TextBytes(kBalanced, u"BRTNESS_WHEN_IDLE_AC"), 6u);
  EXPECT_EQ(Text(kBalanced, u"BRTNESS_WHEN_IDLE_DC"), u"20");
  EXPECT_EQ(TextBytes(kBalanced, u"BRTNESS_WHEN_IDLE_DC"), 6u);
}

TEST_F(StoredItem, UnsupportedOrPlainItemsWriteNothing) {
  // Never told that it is supported, so its Save must leave the key untouched.
  CZoltPseLCDBrightIdle unsupported;
  CZoltPSExtItem plain;
  // The plain base class stays unsupported whatever it is told: IsSupported still answers 0 below.
  plain.SetSupported(5);
  HKEY key = OpenMirror(kBalanced, KEY_WRITE);
  unsupported.Save(key, kBalanced, 3, 4);
  plain.Save(key, kBalanced, 3, 4);
  // A supported item with a null key writes nothing either, and the call must return normally.
  item.Save(nullptr, kBalanced, 3, 4);
  RegCloseKey(key);
  EXPECT_FALSE(Text(kBalanced, u"BRTNESS_WHEN_IDLE_AC").has_value());
  EXPECT_EQ(plain.IsSupported(), 0u);
  EXPECT_EQ(plain.ReadFromKey(nullptr, TRUE), 0);
  EXPECT_EQ(plain.ReadFromScheme(TRUE, kBalanced), 0);
  EXPECT_EQ(plain.ApplyScheme(kBalanced, FALSE), 0u);
}

TEST_F(StoredItem, ProhibitModificationIsReadFromTheSchemeKey) {
  emu::registry::SetDword(item_fixture::MirrorKey(item_fixture::kBalancedText), u"ProhibitModification", 1);
  EXPECT_EQ(CZoltPSExtItem::GetProhibitModification(kBalanced), 1u);
  // The power saver's key has no such value, which reads as 0, meaning not prohibited.
  EXPECT_EQ(CZoltPSExtItem::GetProhibitModification(item_fixture::kSaver), 0u);
}

// The template, on the firmware's fan mode (firmware modes 0 to 2 are item modes 1 to 3).
class ApplySchemeTemplate : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    firmware = std::make_unique<CZoltExtDllQkpwr>(CRegistryOfVista::GetInstance().GetInstallPath());
    item.SetFirmware(firmware.get());
    item.SetSupported(7);
    // The texts hold item modes, one above the firmware's: AC mode 1 is firmware mode 0 and DC
    // mode 3 is firmware mode 2.
    PutText(kBalanced, u"FAN_SPEED_AC", u"1");
    PutText(kBalanced, u"FAN_SPEED_DC", u"3");
  }
  static void SetFanMode(WORD firmwareMode) {
    notebook::FirmwareState state = notebook::GetFirmwareState();
    state.fanMode = firmwareMode;
    notebook::SetFirmwareState(state);
  }
  std::unique_ptr<CZoltExtDllQkpwr> firmware;
  CZoltPseFANSpeed item;
};

TEST_F(ApplySchemeTemplate, OnBatteryTheUnchangedAcValueLetsTheDcValueApply) {
  item_fixture::SetLinePower(false);
  SetFanMode(0);  // mode 1, the scheme's AC value
  // The machine still shows the scheme's AC value, so the check passes and the DC value is
  // applied: text 3 becomes firmware mode 2.
  EXPECT_EQ(item.ApplyScheme(kBalanced, TRUE), 1u);
  EXPECT_FALSE(item.IsModified());
  EXPECT_EQ(notebook::GetFirmwareState().fanMode, 2);  // mode 3
}

TEST_F(ApplySchemeTemplate, AMachineValueChangedMeanwhileIsKeptAndMarked) {
  item_fixture::SetLinePower(false);
  SetFanMode(1);  // mode 2: not the scheme's AC value
  // The machine shows mode 2 where the scheme's AC value is 1. The answer is 0, the fan mode stays
  // as it was and the item remembers the difference until a later apply succeeds.
  EXPECT_EQ(item.ApplyScheme(kBalanced, TRUE), 0u);
  EXPECT_TRUE(item.IsModified());
  EXPECT_EQ(notebook::GetFirmwareState().fanMode, 1);
  // Without the check the scheme wins and the mark goes.
  EXPECT_EQ(item.ApplyScheme(kBalanced, FALSE), 1u);
  EXPECT_FALSE(item.IsModified());
  EXPECT_EQ(notebook::GetFirmwareState().fanMode, 2);
}

}  // namespace
