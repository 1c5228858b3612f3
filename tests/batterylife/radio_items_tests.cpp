/*
 * Runs the five radio items against an emulated radio tool, first one by one from a table and then
 * through their group. The items decide from the status word held by the shared CLkFnF5 instance,
 * and that word changes on a query, not on a switch. The tests therefore call Refresh after
 * changing a radio and before asking an item to act. What an item did is read from the tool's
 * command lines and from the radio's own state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batterylife/CDisableBluetooth.h"
#include "batterylife/CDisableWiMaxRadios.h"
#include "batterylife/CDisableWirelessLanRadios.h"
#include "batterylife/CDisableWirelessWanRadios.h"
#include "batterylife/CLkFnF5.h"
#include "batterylife/CUWBRadios.h"
#include "batterylife/CWirelessSettings.h"
#include "ebl_item_fixture.h"
#include "emu/clock.h"
#include "notebook/radio_tool.h"
#include "notebook/state_keys.h"

namespace {

using ebl_item_fixture::OriginalDword;
using notebook::RadioKind;

constexpr char16_t kToolPath[] = u"C:\\Program Files (x86)\\Tavrin\\Linkora\\LkFnF5.exe";
constexpr char16_t kSetup[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Setup";

// One row per radio. The status bits, the saving and the two arguments are the values the item
// must produce, so a new radio needs a row here and a key in Switch.
struct RadioCase {
  const char* name;
  std::function<std::unique_ptr<CExtremeBatteryLifeItem>()> make;
  RadioKind kind;
  const char16_t* valueName;
  // Set in the status word while the radio is on. The saved original is this bit itself, not 1:
  // 0x100 is stored as 256 for wireless LAN.
  DWORD onBit;
  DWORD lockedBit;  // one of the bits that make the item not capable
  DWORD saving;
  const char16_t* off;
  const char16_t* on;
  // True when Apply runs the off argument even though the status already says the radio is off.
  bool switchesOffWhenOff;
};

template <class Item>
std::unique_ptr<CExtremeBatteryLifeItem> Make() {
  return std::make_unique<Item>();
}

const RadioCase kRadios[] = {
    {"wireless LAN", &Make<CDisableWirelessLanRadios>, RadioKind::WirelessLan, u"DisableWirelessLanRadios", 0x100,
     0x200, 27, u"/WLOFF", u"/WLON", false},
    {"wireless WAN", &Make<CDisableWirelessWanRadios>, RadioKind::WirelessWan, u"DisableWirelessWanRadios", 0x10000,
     0x800000, 1, u"/WANOFF", u"/WANON", false},
    {"Bluetooth", &Make<CDisableBluetooth>, RadioKind::Bluetooth, u"DisableBluetooth", 0x1, 0x80, 150, u"/BTOFF",
     u"/BTON", false},
    {"UWB", &Make<CUWBRadios>, RadioKind::Uwb, u"UWBRadios", 0x4000000, 0x10000000, 560, u"/UWBOFF", u"/UWBON", true},
    {"WiMAX", &Make<CDisableWiMaxRadios>, RadioKind::WiMax, u"DisableWiMaxRadios", 0x20000000, 0x40000000, 100,
     u"/WIMAXOFF", u"/WIMAXON", false},
};

// The tool's arguments run since the last call, in order.
class ToolRuns {
 public:
  // Returns what was launched since the previous call and moves the mark, so calling it also
  // discards. A command line that does not start with the quoted tool path is kept whole in angle
  // brackets, which makes an unexpected program fail the comparison instead of vanishing.
  std::vector<std::u16string> Take() {
    const auto log = emu::processes::LaunchLog();
    std::vector<std::u16string> arguments;
    for (size_t i = seen_; i < log.size(); ++i) {
      const std::u16string& line = log[i].commandLine;
      const std::u16string prefix = u"\"" + std::u16string(kToolPath) + u"\" ";
      arguments.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : u"<" + line + u">");
    }
    // Set to the log's size rather than advanced, so the mark stays valid if the log has become
    // shorter.
    seen_ = log.size();
    return arguments;
  }

 private:
  size_t seen_ = 0;
};

using Runs = std::vector<std::u16string>;

class RadioItems : public ebl_item_fixture::EblItemTest {
 protected:
  void SetUp() override {
    EblItemTest::SetUp();
    // The instance is shared between tests, and Take strips exactly this path, so a different one
    // would spoil the later comparisons.
    ASSERT_EQ(CLkFnF5::GetInstance()->GetPath(), kToolPath) << "the tool was looked up on another machine";
  }
  // What the wireless group does before every switch.
  void Refresh() {
    CLkFnF5::GetInstance()->QueryAllStatus();
    // Drops the query's own launch, so that the next Take lists just the switches.
    runs_.Take();
  }
  static void Switch(RadioKind kind, bool on) {
    std::string error;
    // Indexed by RadioKind, so the order here must follow the enumeration. The radio changes
    // without the tool being run, and the status word stays stale until Refresh.
    const char* keys[] = {"radio.bluetooth", "radio.wireless_lan", "radio.wireless_wan", "radio.uwb", "radio.wimax"};
    ASSERT_TRUE(notebook::SetStateKey(keys[static_cast<size_t>(kind)], on ? "1" : "0", error)) << error;
  }
  ToolRuns runs_;
};

TEST_F(RadioItems, CapableUnlessTheToolIsMissingTheBrandExcludedOrTheRadioLocked) {
  for (const RadioCase& c : kRadios) {
    SCOPED_TRACE(c.name);
    Reinstall(notebook::DefaultProfile());
    Refresh();
    auto item = c.make();
    EXPECT_TRUE(item->IsCapable());
    EXPECT_TRUE(item->IsEstimable());
    EXPECT_EQ(item->GetValueName(), std::u16string(c.valueName));

    // Any bit of the radio's mask makes it unswitchable, also with the radio on.
    notebook::SetRadioStatusExtraBits(c.lockedBit);
    Refresh();
    // The radio still reads as on, so it is the locked bit that takes the capability away.
    EXPECT_NE(CLkFnF5::GetInstance()->GetAllStatus() & c.onBit, 0u);
    EXPECT_FALSE(item->IsCapable());
    for (const RadioCase& other : kRadios) {
      if (other.kind == c.kind) continue;
      // One radio's locked bit must not fall into another item's mask.
      EXPECT_TRUE(other.make()->IsCapable()) << other.name;
    }
    // A radio the machine lacks reads as unswitchable.
    notebook::SetRadioStatusExtraBits(0);
    notebook::Profile without = notebook::DefaultProfile();
    without.radioTool.radios[static_cast<size_t>(c.kind)].present = false;
    Reinstall(without);
    Refresh();
    EXPECT_FALSE(item->IsCapable());
  }

  // The brand, file and NLS checks below are tried on the wireless LAN item alone.
  auto item = kRadios[0].make();
  Reinstall(notebook::DefaultProfile());
  Refresh();
  // The excluded brand, once the machine names one.
  ASSERT_TRUE(emu::registry::SetDword(kSetup, u"SystemBrandID", 7));
  // A brand of its own excludes nothing; the item is refused when both values are 7 and accepted
  // again when the excluded one is 8.
  EXPECT_TRUE(item->IsCapable());
  ASSERT_TRUE(emu::registry::SetDword(kSetup, u"RadioExcludedBrandID", 7));
  EXPECT_FALSE(item->IsCapable());
  ASSERT_TRUE(emu::registry::SetDword(kSetup, u"RadioExcludedBrandID", 8));
  EXPECT_TRUE(item->IsCapable());
  // The tool's file gone: not capable, however the path reads.
  ASSERT_TRUE(DeleteFileW(kToolPath));
  EXPECT_FALSE(item->IsCapable());
  // The NLS switch makes every radio item capable.
  emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS", u"", u"1");
  EXPECT_TRUE(item->IsCapable());
}

TEST_F(RadioItems, SaveTheRadioOnBitAndEstimateOnlyARadioThatIsOn) {
  for (const RadioCase& c : kRadios) {
    SCOPED_TRACE(c.name);
    auto item = c.make();
    for (bool on : {true, false}) {
      Switch(c.kind, on);
      Refresh();
      EXPECT_EQ(item->GetSavedPower(), on ? c.saving : 0u);
      ASSERT_TRUE(item->SaveOriginal());
      // The second pass overwrites the first, so a radio that is off is stored as 0 rather than
      // left without a value.
      EXPECT_EQ(OriginalDword(c.valueName), on ? c.onBit : 0u);
    }
  }
}

TEST_F(RadioItems, ApplySwitchesAnEnabledRadioOffAndRestorePutsItBack) {
  for (const RadioCase& c : kRadios) {
    SCOPED_TRACE(c.name);
    auto item = c.make();
    Switch(c.kind, true);
    Refresh();
    ASSERT_TRUE(item->SaveOriginal());
    // Not enabled: nothing runs.
    EXPECT_TRUE(item->Apply());
    EXPECT_EQ(runs_.Take(), Runs{});
    ASSERT_TRUE(item->SetEnabled(1));
    EXPECT_TRUE(item->Apply());
    EXPECT_EQ(runs_.Take(), Runs{c.off});
    EXPECT_FALSE(notebook::RadioOn(c.kind));
    // Apply leaves the status word as it was. Without a new query the word would still say on,
    // match the saved value, and Restore would have nothing to run.
    Refresh();
    EXPECT_TRUE(item->Restore());
    EXPECT_EQ(runs_.Take(), Runs{c.on});
    EXPECT_TRUE(notebook::RadioOn(c.kind));
    // Already as saved: nothing to run.
    Refresh();
    EXPECT_TRUE(item->Restore());
    EXPECT_EQ(runs_.Take(), Runs{});
  }
}

TEST_F(RadioItems, ARadioThatWasOffIsLeftOffExceptThatUwbIsAlwaysSwitched) {
  for (const RadioCase& c : kRadios) {
    SCOPED_TRACE(c.name);
    auto item = c.make();
    ASSERT_TRUE(item->SetEnabled(1));
    Switch(c.kind, false);
    Refresh();
    ASSERT_TRUE(item->SaveOriginal());
    EXPECT_TRUE(item->Apply());
    // With the status off, UWB still runs /UWBOFF while the other radios run nothing.
    EXPECT_EQ(runs_.Take(), c.switchesOffWhenOff ? Runs{c.off} : Runs{});
    // Switched on meanwhile by the user: the switch-off puts it back off.
    Switch(c.kind, true);
    Refresh();
    EXPECT_TRUE(item->Restore());
    // The saved value is 0 and the refreshed status says on, so the two differ and the off
    // argument runs.
    EXPECT_EQ(runs_.Take(), Runs{c.off});
    EXPECT_FALSE(notebook::RadioOn(c.kind));
  }
}

TEST_F(RadioItems, FailuresAreReportedAndNothingUnreadIsWritten) {
  for (const RadioCase& c : kRadios) {
    SCOPED_TRACE(c.name);
    auto item = c.make();
    ASSERT_TRUE(item->SetEnabled(1));
    Refresh();
    // No saved value: nothing is restored, and the radio is left alone.
    Switch(c.kind, false);
    Refresh();
    EXPECT_FALSE(item->Restore());
    EXPECT_EQ(runs_.Take(), Runs{});
    EXPECT_FALSE(notebook::RadioOn(c.kind));
    Switch(c.kind, true);

    // A status query that did not finish says nothing of the radio.
    emu::registry::DeleteKeyTree(ebl_item_fixture::kOriginal);
    // Lets the query's time limit run out without a real wait.
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    notebook::HoldRadioTool(true);
    Refresh();
    // Released before waiting for the processes, since a held tool would never end.
    notebook::HoldRadioTool(false);
    emu::processes::WaitForAllEnded();
    EXPECT_FALSE(CLkFnF5::GetInstance()->IsStatusAnswered());
    EXPECT_FALSE(item->SaveOriginal());
    EXPECT_EQ(OriginalDword(c.valueName), std::nullopt);
    // A saved 0 with the radio on would normally run the off argument; here the unanswered status
    // must stop it.
    ASSERT_TRUE(emu::registry::SetDword(ebl_item_fixture::kOriginal, c.valueName, 0));
    EXPECT_FALSE(item->Restore());
    EXPECT_EQ(runs_.Take(), Runs{});
    EXPECT_TRUE(notebook::RadioOn(c.kind));
  }
}

TEST_F(RadioItems, ASwitchTheToolRefusesFailsTheItem) {
  // The tool answers 1 for a radio it cannot find; the status still said it was on.
  auto item = std::make_unique<CDisableWirelessLanRadios>();
  ASSERT_TRUE(item->SetEnabled(1));
  Refresh();
  ASSERT_TRUE(item->SaveOriginal());
  // Removed after the query and the save, so the item still believes the radio is on and does try
  // to switch it.
  emu::processes::RemoveProgram(kToolPath);
  EXPECT_FALSE(item->Apply());
}

// Status 0x101 at switch-on with the wireless-LAN and Bluetooth items enabled.
TEST_F(RadioItems, TheGroupSwitchesEnabledRadiosOffAndBackOn) {
  // Leaves wireless LAN and Bluetooth on, which gives the status 0x100 + 0x1 = 0x101.
  for (RadioKind kind : {RadioKind::WirelessWan, RadioKind::Uwb, RadioKind::WiMax}) Switch(kind, false);
  CWirelessSettings group;
  ASSERT_EQ(group.GetItemCount(), 5);
  ASSERT_TRUE(group.GetItem(0)->SetEnabled(1));
  ASSERT_TRUE(group.GetItem(2)->SetEnabled(1));
  ASSERT_TRUE(group.Refresh());
  EXPECT_EQ(CLkFnF5::GetInstance()->GetAllStatus(), 0x101u);
  // The three radios that are off add nothing, so the sum is 177.
  EXPECT_EQ(group.GetSavedPower(), 27u + 150u);
  runs_.Take();
  group.Switch(TRUE, FALSE);
  // The launches come in the group's item order: index 0 is wireless LAN and index 2 is Bluetooth.
  // The UWB item is not enabled, so its switch-off of a radio already off does not appear.
  EXPECT_EQ(runs_.Take(), (Runs{u"/WLOFF", u"/BTOFF"}));
  EXPECT_EQ(OriginalDword(u"DisableWirelessLanRadios"), 256u);
  EXPECT_EQ(OriginalDword(u"DisableBluetooth"), 1u);
  EXPECT_FALSE(notebook::RadioOn(RadioKind::WirelessLan));
  EXPECT_FALSE(notebook::RadioOn(RadioKind::Bluetooth));

  // The group needs the new status 0 here; with the old 0x101 both radios would look as if they
  // were already restored.
  ASSERT_TRUE(group.Refresh());
  // A 0 from a query that answered means every radio is off, unlike the 0 left by a failed query.
  EXPECT_EQ(CLkFnF5::GetInstance()->GetAllStatus(), 0u);
  runs_.Take();
  group.Switch(FALSE, TRUE);
  EXPECT_EQ(runs_.Take(), (Runs{u"/WLON", u"/BTON"}));
  EXPECT_TRUE(notebook::RadioOn(RadioKind::WirelessLan));
  EXPECT_TRUE(notebook::RadioOn(RadioKind::Bluetooth));
  EXPECT_FALSE(notebook::RadioOn(RadioKind::Uwb));
}

}  // namespace
