// The whole mode on and off with the other group's items enabled: each item
// changes its part of the machine, and switching off puts every registry
// value, scheme setting and device state back.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "batterylife/CChangeCPUSpeed.h"
#include "batterylife/CExtremeBatteryLife.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"
#include "emu/audio.h"
#include "emu/registry.h"
#include "notebook/named_profiles.h"
#include "notebook/optical_drives.h"
#include "notebook/state_keys.h"
#include "other_items_fixture.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

using other_items::Dword;
using other_items::kUserResult;
constexpr auto& kUserEblKey = other_items::kUserEbl;

constexpr const char16_t* kItems[] = {u"DisableCDRW", u"MuteAudio", u"ChangeCPUSpeed"};

// The registry as the user would export it, less what the mode itself keeps:
// its state, the saved originals and the items' outcomes.
std::string RegistryLessModeState() {
  std::istringstream in(ToUtf8(emu::registry::ExportRegText()));
  std::string kept;
  bool skipping = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '[') {
      skipping = line.find("ExtremeBatteryLife\\Original]") != std::string::npos ||
                 line.find("ExtremeBatteryLife\\Result]") != std::string::npos;
    }
    if (skipping || line.find("\"EnableTempSettings\"") != std::string::npos) continue;
    kept += line + "\n";
  }
  return kept;
}

// The lines of a that b lacks, in a's order, each with the section it is in.
std::string LinesOnlyIn(const std::string& a, const std::string& b) {
  std::multiset<std::string> others;
  std::istringstream inB(b);
  for (std::string line; std::getline(inB, line);) others.insert(line);
  std::istringstream inA(a);
  std::string only, section;
  for (std::string line; std::getline(inA, line);) {
    if (!line.empty() && line.front() == '[') section = line;
    const auto it = others.find(line);
    if (it != others.end()) {
      others.erase(it);
    } else {
      only += section + " " + line + "\n";
    }
  }
  return only;
}

// What `notebook show` lists, less the service's record of its last
// power-off: the drive comes back through the kernel driver, and the service
// keeps what it once did.
std::string NotebookState() {
  std::string state;
  for (const notebook::StateKey& key : notebook::StateKeys()) {
    if (key.key != "dbc.optical_drive_off") state += key.key + " = " + key.get() + "\n";
  }
  return state;
}

class OtherGroupSwitch : public other_items::OtherItemTest {
 protected:
  void SetUp() override {
    OtherItemTest::SetUp();
    std::string error;
    ASSERT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
    // Written as the product writes them, so the per-user key carries its stamp.
    ASSERT_TRUE(WriteUserDword(kEblKey, kEblIsCapable, 1));
    for (const char16_t* item : kItems) ASSERT_TRUE(WriteUserDword(kEblKey, item, 1));
  }
  static UINT ActiveAcStep() {
    CAdvancedSettings settings{NoGuid()};
    settings.LoadActiveScheme();
    return settings.GetProcessor()->m_cpuSpeed.GetAcItem()->GetIndex();
  }
};

TEST_F(OtherGroupSwitch, OnChangesEachItemsPartAndOffPutsEverythingBack) {
  const std::string before = RegistryLessModeState();
  const std::string notebookBefore = NotebookState();
  ASSERT_NE(ActiveAcStep(), CChangeCPUSpeed::kLowestStep);
  CExtremeBatteryLife mode;
  ASSERT_EQ(mode.Switch(1), 1u);
  EXPECT_TRUE(emu::audio::RenderEndpoint()->muted);
  EXPECT_FALSE(notebook::OpticalDrivesPowered());
  EXPECT_EQ(ActiveAcStep(), CChangeCPUSpeed::kLowestStep);
  for (const char16_t* item : kItems) EXPECT_NE(Dword(kUserResult, item).value_or(0), 0u) << ToUtf8(item);

  ASSERT_EQ(mode.Switch(0), 1u);
  EXPECT_FALSE(emu::audio::RenderEndpoint()->muted);
  EXPECT_TRUE(notebook::OpticalDrivesPowered());
  const std::string after = RegistryLessModeState();
  EXPECT_EQ(LinesOnlyIn(before, after), "");
  EXPECT_EQ(LinesOnlyIn(after, before), "");
  EXPECT_EQ(NotebookState(), notebookBefore);
  for (const char16_t* item : kItems) EXPECT_NE(Dword(kUserResult, item).value_or(0), 0u) << ToUtf8(item);
}

}  // namespace

namespace {

// Under the NLS switch the audio item is capable without speakers, but it
// cannot save: it gets Result 0 and is never applied or restored, while the
// other items switch as usual.
TEST_F(OtherGroupSwitch, AnItemThatCannotSaveFailsAloneAndIsNotRestored) {
  notebook::Profile profile = notebook::ProfileNamed("no_audio");
  profile.nlsSwitch = true;
  Install(profile);
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
  CExtremeBatteryLife mode;
  ASSERT_EQ(mode.Switch(1), 1u);
  EXPECT_EQ(Dword(kUserResult, u"MuteAudio"), 0u);
  EXPECT_EQ(Dword(kUserResult, u"DisableCDRW"), kEblResultApplied);
  EXPECT_FALSE(notebook::OpticalDrivesPowered());
  EXPECT_EQ(Dword(kUserEblKey, u"EnableTempSettings"), kEblStateOn);

  ASSERT_EQ(mode.Switch(0), 1u);
  EXPECT_TRUE(notebook::OpticalDrivesPowered());
  EXPECT_EQ(Dword(kUserResult, u"DisableCDRW"), kEblResultDone);
  EXPECT_EQ(Dword(kUserEblKey, u"EnableTempSettings"), kEblStateOff);
}

}  // namespace
