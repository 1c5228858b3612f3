// The Extreme Battery Life mode on the simulated notebook, with fake items in
// a group of its own: the switch's states, what it tells the other
// processes, the recorded scheme, an unfinished switch and the estimate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "batterylife/CExtremeBatteryLife.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "battery_life_fakes.h"
#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/machine.h"
#include "emu/power.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "notebook/background_library.h"
#include "notebook/background_window.h"
#include "notebook/notebook.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

using battery_life_fakes::CallLog;
using battery_life_fakes::FakeGroup;
using battery_life_fakes::FakeItem;
using battery_life_fakes::kUserKey;
using battery_life_fakes::kUserOriginalKey;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char16_t kPowerSaverBraced[] = u"{A1841308-3541-4FAB-BC81-F71556F20B4A}";
constexpr char16_t kBalancedBraced[] = u"{381B4222-F694-41F0-9685-FF5BB260DF2E}";

// The mode with one more group, of fake items, walked after its own four.
class ModeWithFakes : public CExtremeBatteryLife {
 public:
  // The body runs after the member is constructed, so the list receives the address of a complete
  // group.
  ModeWithFakes() { m_groupList.Add(&fakes); }
  FakeGroup fakes;
};

std::optional<DWORD> UserDword(const char16_t* name) {
  const auto value = emu::registry::GetValue(kUserKey, name);
  if (!value || value->data.size() != 4) return std::nullopt;
  // Puts the four stored bytes together with the lowest first. A missing value or one of another
  // size gives nullopt, which the state table tells apart from a stored 0.
  return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
}

std::u16string OriginalScheme() {
  const auto value = emu::registry::GetValue(kUserOriginalKey, u"");
  if (!value) return u"";
  // The data is counted in bytes and the text in two-byte units. Trailing NULs are cut off below
  // so that the result compares equal to a plain literal.
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

size_t ModeMessages() {
  size_t count = 0;
  // Only this message with a wParam of 0 counts as a mode change; other traffic to the window is
  // ignored.
  for (const auto& m : notebook::BackgroundWindowMessages()) count += m.message == 0x81F7 && m.wParam == 0 ? 1 : 0;
  return count;
}

class ExtremeBatteryLife : public testing::Test {
 protected:
  void SetUp() override {
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    // The log is shared by all fake items and outlives a test, so it is emptied before each one.
    CallLog().clear();
    notebook::Install(profile_);
  }
  // A switch can leave programs running, and these must end before the next test changes the
  // machine.
  void TearDown() override { emu::processes::WaitForAllEnded(); }
  void Available(DWORD capable) { emu::registry::SetDword(kUserKey, u"IsCapable", capable); }
  // 0 is off and 1 is on. 3 stands while a switch-on is under way and 2 while a switch-off is, so
  // a switch that never finished leaves its 3 or 2 behind for the next one to deal with.
  void State(DWORD state) { emu::registry::SetDword(kUserKey, u"EnableTempSettings", state); }
  FakeItem& EnabledItem(ModeWithFakes& mode, const char16_t* name) {
    // The present count serves as the index, so items are walked in the order in which they were
    // added.
    FakeItem& item = mode.fakes.Add(name, static_cast<int>(mode.fakes.GetItemCount()));
    item.Enable(1);
    return item;
  }
  static bool Signalled(const char16_t* name) { return emu::kernel::State(name).signalled; }

  notebook::Profile profile_ = notebook::DefaultProfile();
};

TEST_F(ExtremeBatteryLife, TheSwitchFollowsItsStateTable) {
  struct Row {
    const char* what;
    DWORD capable;
    std::optional<DWORD> before;
    DWORD on;
    DWORD returned;
    // The stored state afterwards. An unavailable mode is refused with 0 and keeps the state it
    // had, even a 1, and neither touches an item nor posts a message.
    std::optional<DWORD> after;
    std::vector<std::string> calls;
    size_t messages;
  };
  const std::vector<std::string> none;
  const Row rows[] = {
      {"off, on", 1, 0, 1, 1, 1, {"Save A", "Apply A"}, 1},
      {"nothing stored, on", 1, std::nullopt, 1, 1, 1, {"Save A", "Apply A"}, 1},
      {"off, off: nothing to restore", 1, 0, 0, 1, 0, none, 1},
      {"on, off", 1, 1, 0, 1, 0, {"Restore A"}, 1},
      {"on, on: applied again, not saved again", 1, 1, 1, 1, 1, {"Apply A"}, 1},
      {"not available, off", 0, 1, 0, 0, 1, none, 0},
      {"not available, on", 0, 0, 1, 0, 0, none, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Messages and events start afresh with the new machine, but the call log is not part of it
    // and is cleared separately.
    emu::ResetMachine();
    notebook::Install(profile_);
    CallLog().clear();
    Available(row.capable);
    if (row.before) State(*row.before);
    ModeWithFakes mode;
    FakeItem& item = EnabledItem(mode, u"A");
    // An on mode's item has its change in place.
    if (row.before == 1u) item.PrimeResult(kEblResultApplied);

    EXPECT_EQ(mode.Switch(row.on), row.returned);
    EXPECT_EQ(UserDword(u"EnableTempSettings"), row.after);
    EXPECT_EQ(CallLog(), row.calls);
    EXPECT_EQ(ModeMessages(), row.messages);
    // A stored 1 is not enough to be active: in the row where the mode is unavailable and asked to
    // go off, the 1 remains, yet IsActive says no.
    EXPECT_EQ(mode.IsActive(), row.capable != 0 && row.after == 1u);
    if (row.messages != 0) {
      // The two events are opposites: a switch leaves its own signalled and the other one not,
      // even when an off mode is switched off again.
      EXPECT_EQ(Signalled(u"ZoltActivateBatteryStretchEvent"), row.on != 0);
      EXPECT_EQ(Signalled(u"ZoltDeactivateBatteryStretchEvent"), row.on == 0);
    }
  }
}

TEST_F(ExtremeBatteryLife, ASwitchUnderWayMakesAnotherReturnAtOnceAndCountsAsItsDirection) {
  Available(1);
  ModeWithFakes mode;
  FakeItem& item = EnabledItem(mode, u"Slow");
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Runs inside the first thread's Switch and holds it there after the save, so the state can be
  // examined halfway.
  item.duringApply = [&] {
    entered.set_value();
    released.wait();
  };
  std::thread first([&] { mode.Switch(1); });
  entered.get_future().wait();

  EXPECT_EQ(UserDword(u"EnableTempSettings"), 3u);
  EXPECT_TRUE(mode.IsActive());
  // The second call returns 1 without waiting and without effect. It is not queued either: after
  // the release, the mode ends up on.
  EXPECT_EQ(mode.Switch(0), 1u);
  EXPECT_EQ(UserDword(u"EnableTempSettings"), 3u);
  EXPECT_THAT(CallLog(), ElementsAre("Save Slow", "Apply Slow"));

  release.set_value();
  first.join();
  EXPECT_EQ(UserDword(u"EnableTempSettings"), 1u);
  // Only the finished switch tells the other processes; the call that returned at once posts
  // nothing.
  EXPECT_EQ(ModeMessages(), 1u);
}

TEST_F(ExtremeBatteryLife, ASwitchOnThatNeverFinishedIsCompletedThenSwitchedOffLosingNoOriginal) {
  Available(1);
  {
    ModeWithFakes mode;
    EnabledItem(mode, u"A");
    FakeItem& b = EnabledItem(mode, u"B");
    // The exception leaves Switch after A was saved and applied and B only saved. The state
    // therefore stays at 3, as it would if the process had ended there.
    b.duringApply = [] { throw std::runtime_error("the host ends"); };
    EXPECT_THROW(mode.Switch(1), std::runtime_error);
    EXPECT_EQ(UserDword(u"EnableTempSettings"), 3u);
  }
  // The active scheme changes before the recovery, so recording the active one again would show up
  // as Power Saver in the last check.
  emu::power::SetActiveScheme(emu::power::kPowerSaverScheme);
  CallLog().clear();
  ModeWithFakes later;
  // These are new objects under the old names. A is nevertheless not saved again, so what was done
  // to it is known from stored data and not from the first object.
  EnabledItem(later, u"A");
  EnabledItem(later, u"B");
  // The unfinished switch-on is completed first and only then undone, so every item has an
  // original when Restore reaches it.
  EXPECT_EQ(later.Switch(0), 1u);
  // A keeps the original it saved; B, never applied, saves before it applies.
  EXPECT_THAT(CallLog(), ElementsAre("Apply A", "Save B", "Apply B", "Restore A", "Restore B"));
  EXPECT_EQ(UserDword(u"EnableTempSettings"), 0u);
  // The scheme the originals belong to, not the one active at the recovery.
  EXPECT_EQ(OriginalScheme(), kBalancedBraced);
}

TEST_F(ExtremeBatteryLife, ASwitchOffThatNeverFinishedRestoresWhatIsLeft) {
  Available(1);
  State(2);
  ModeWithFakes mode;
  // One item already counts as restored and the other still as applied, so the interrupted
  // switch-off has only the second left to do.
  EnabledItem(mode, u"Restored").PrimeResult(kEblResultDone);
  EnabledItem(mode, u"Left").PrimeResult(kEblResultApplied);
  EXPECT_EQ(mode.Switch(0), 1u);
  EXPECT_THAT(CallLog(), ElementsAre("Restore Left"));
  EXPECT_EQ(UserDword(u"EnableTempSettings"), 0u);

  CallLog().clear();
  // Both items are restored by now, so this unfinished switch-off has nothing left to undo. The
  // switch-on then saves and applies both from the start.
  State(2);
  EXPECT_EQ(mode.Switch(1), 1u);
  EXPECT_THAT(CallLog(), ElementsAre("Save Restored", "Apply Restored", "Save Left", "Apply Left"));
  EXPECT_EQ(UserDword(u"EnableTempSettings"), 1u);
}

TEST_F(ExtremeBatteryLife, TheSchemeOfTheOriginalsIsRecordedWhenTheyAreSaved) {
  Available(1);
  ModeWithFakes mode;
  EnabledItem(mode, u"A");
  mode.Switch(1);
  EXPECT_EQ(OriginalScheme(), kBalancedBraced);
  const auto value = emu::registry::GetValue(kUserOriginalKey, u"");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
  // 38 characters with the braces plus the NUL make 39 units of two bytes, 78 bytes in all.
  EXPECT_EQ(value->data.size(), 39u * 2);
  EXPECT_EQ(GuidToString(ReadEblOriginalScheme()), CString(u"381B4222-F694-41F0-9685-FF5BB260DF2E"));

  // Switched on again under another scheme: the originals stay those of the first.
  emu::power::SetActiveScheme(emu::power::kPowerSaverScheme);
  mode.Switch(1);
  EXPECT_EQ(OriginalScheme(), kBalancedBraced);
  // Only a full switch-off lets go of the old originals. The next switch-on saves new ones and
  // records the scheme active at that time, now Power Saver.
  mode.Switch(0);
  mode.Switch(1);
  EXPECT_EQ(OriginalScheme(), kPowerSaverBraced);
}

TEST_F(ExtremeBatteryLife, TheRecordedSchemeReadsAsAGuidOnlyInItsBracedTextForm) {
  struct Case {
    const char* what;
    DWORD type;
    std::u16string text;  // stored with its NUL
    bool readsBack;
  };
  const Case cases[] = {
      {"braced", REG_SZ, kPowerSaverBraced, true},
      {"expandable", REG_EXPAND_SZ, kPowerSaverBraced, true},
      {"no leading brace", REG_SZ, u"A1841308-3541-4FAB-BC81-F71556F20B4A", false},
      {"the all-zero GUID", REG_SZ, u"{00000000-0000-0000-0000-000000000000}", false},
      {"not a GUID", REG_SZ, u"{not a guid}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One unit more than the text, filled with zeros, supplies the NUL.
    std::vector<BYTE> data((c.text.size() + 1) * 2, 0);
    std::memcpy(data.data(), c.text.data(), c.text.size() * 2);
    emu::registry::SetValue(kUserOriginalKey, u"", c.type, data);
    // Unreadable text gives the all-zero GUID, so a caller cannot tell a stored all-zero GUID from
    // a failed read.
    EXPECT_EQ(GuidToString(ReadEblOriginalScheme()),
              c.readsBack ? CString(u"A1841308-3541-4FAB-BC81-F71556F20B4A")
                          : CString(u"00000000-0000-0000-0000-000000000000"));
  }
  emu::registry::SetDword(kUserOriginalKey, u"", 7);
  EXPECT_EQ(ReadEblOriginalScheme(), GUID{});
  // Without its NUL the text does not count.
  std::vector<BYTE> unterminated(38 * 2);
  std::memcpy(unterminated.data(), kPowerSaverBraced, unterminated.size());
  emu::registry::SetValue(kUserOriginalKey, u"", REG_SZ, unterminated);
  EXPECT_EQ(ReadEblOriginalScheme(), GUID{});
}

TEST_F(ExtremeBatteryLife, EachSwitchRefreshesTheJumpListThroughTheLibraryOfTheMachinesArchitecture) {
  for (bool x64 : {true, false}) {
    SCOPED_TRACE(x64 ? "x64" : "x86");
    emu::ResetMachine();
    // The profile must be changed before Install, which builds the machine from it.
    profile_.nativeX64 = x64;
    notebook::Install(profile_);
    Available(1);
    CExtremeBatteryLife mode;
    mode.Switch(1);
    // The refresh runs in a process of its own that Switch does not wait for, so the list is
    // complete only after that has ended.
    ASSERT_TRUE(emu::processes::WaitForAllEnded());
    EXPECT_EQ(notebook::JumpListRefreshes(),
              std::vector<std::u16string>{profile_.installDir + (x64 ? u"\\ZOXTR64V.DLL" : u"\\ZOXTR32V.DLL")});
  }
}

TEST_F(ExtremeBatteryLife, TheEstimateComesFromTheRecordedFiguresAndTheEstimableSavings) {
  struct Case {
    DWORD remaining;
    DWORD wattage;
    DWORD saving;
    bool estimable;
    bool canEstimate;
    // The gain is the time at the reduced wattage less the present time: 200 * 16650 / (16650 -
    // 1650) = 222, so 22 minutes more. A saving equal to the wattage or above it leaves no
    // positive divisor and gives 0.
    LONGLONG minutes;
  };
  const Case cases[] = {
      {200, 16650, 1650, true, true, 22},
      {200, 16650, 0, true, true, 0},
      {600, 10000, 5000, true, true, 600},
      {200, 16650, 16650, true, true, 0},  // no power left: no meaningful time
      {200, 16650, 20000, true, true, 0},
      {0, 16650, 1650, true, false, 0},
      {200, 0, 1650, true, false, 0},
      // The display and other groups always hold estimable items (colour
      // depth, background service), so the figures alone decide.
      {200, 16650, 1650, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remaining << " min at " << c.wattage << ", saving " << c.saving);
    emu::registry::SetDword(kUserKey, u"RemainingTimeForCalc", c.remaining);
    emu::registry::SetDword(kUserKey, u"WattageForCalc", c.wattage);
    ModeWithFakes mode;
    FakeItem& item = EnabledItem(mode, u"Saver");
    item.power = c.saving;
    item.estimable = c.estimable;
    EXPECT_EQ(mode.CanEstimate(), c.canEstimate ? TRUE : FALSE);
    // The gain is checked only where the figures allow an estimate; with a time or wattage of 0
    // there is none to compare.
    if (c.canEstimate) {
      EXPECT_EQ(mode.GetIncreaseTime(), c.minutes);
    }
    // An item that is not estimable adds nothing to the total, whatever its power says. The mode's
    // own groups add nothing here either, so the total is the fake item's saving alone.
    EXPECT_EQ(mode.GetTotalSavedPower(), c.estimable ? c.saving : 0u);
  }
}

}  // namespace
