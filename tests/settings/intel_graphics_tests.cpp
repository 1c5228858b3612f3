#include <gtest/gtest.h>

#include <thread>

#include "notebook/intel_graphics_server.h"
#include "settings/CIntelGraphicsPowerSettings.h"
#include "windows.h"

namespace {

using notebook::GraphicsDevice;
using notebook::IntelGraphicsConfig;

struct Answers {
  BOOL found;
  DWORD panel;
  DWORD word;
  BOOL set;
};

// The three answers with COM in the multithreaded apartment, as on a request thread.
Answers Ask(const IntelGraphicsConfig& config) {
  notebook::InstallIntelGraphicsServer(config);
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const CIntelGraphicsPowerSettings settings;
  // Starts at zero, so the panel id compares as 0 in the cases where no panel is found.
  Answers a{};
  a.found = settings.FindInternalPanel(a.panel);
  a.word = settings.GetPanelDataWord();
  a.set = settings.IsPanelDataSet();
  // Balances the call above. An apartment left open would keep the process's multithreaded
  // apartment alive, and the other test's new thread would then count as being in it.
  CoUninitialize();
  return a;
}

IntelGraphicsConfig WithDevices(std::vector<GraphicsDevice> devices) {
  IntelGraphicsConfig config;
  config.devices = std::move(devices);
  return config;
}

TEST(IntelGraphicsPowerSettings, FindsThePanelAndReadsItsWords) {
  struct Case {
    const char* name;
    IntelGraphicsConfig config;
    Answers expected;
  };
  // The data counts as set only if the second word agrees: 5 and 0 still return 5 as the word, but
  // IsPanelDataSet is FALSE.
  IntelGraphicsConfig fivezero;
  fivezero.firstWord = 5;
  fivezero.secondWord = 0;
  IntelGraphicsConfig failing;
  // An error from the driver spoils the data only. The panel is still found, while the word
  // becomes 0.
  failing.errorCode = 0x8;
  IntelGraphicsConfig missing;
  missing.installed = false;
  // The search goes on to Display2 once the four Display1 entries have failed, giving 0x42. An id
  // of 0 counts as not found even though the device is listed.
  const Case cases[] = {
      {"panel at index 1 of Display1", {}, {TRUE, 0x80000400, 1, TRUE}},
      {"Display1 unusable, Display2 taken",
       WithDevices({{u"\\\\.\\Display1", 0, 0x11, 2, 1},
                    {u"\\\\.\\Display1", 1, 0x12, 2, 1},
                    {u"\\\\.\\Display1", 2, 0x13, 2, 1},
                    {u"\\\\.\\Display1", 3, 0x14, 2, 1},
                    {u"\\\\.\\Display2", 0, 0x42, 2, 0}}),
       {TRUE, 0x42, 1, TRUE}},
      {"a panel of id 0 and nothing on Display2", WithDevices({{u"\\\\.\\Display1", 0, 0, 2, 0}}), {FALSE, 0, 0, FALSE}},
      {"no panel at all", WithDevices({{u"\\\\.\\Display1", 0, 0x10, 1, 0}}), {FALSE, 0, 0, FALSE}},
      {"first word only", fivezero, {TRUE, 0x80000400, 5, FALSE}},
      {"the driver's error", failing, {TRUE, 0x80000400, 0, FALSE}},
      {"no graphics driver", missing, {FALSE, 0, 0, FALSE}},
  };
  for (const Case& c : cases) {
    const Answers got = Ask(c.config);
    EXPECT_EQ(got.found, c.expected.found) << c.name;
    EXPECT_EQ(got.panel, c.expected.panel) << c.name;
    EXPECT_EQ(got.word, c.expected.word) << c.name;
    EXPECT_EQ(got.set, c.expected.set) << c.name;
  }
}

TEST(IntelGraphicsPowerSettings, TheDataWordNeedsComOnTheThreadTheOthersBringTheirOwn) {
  notebook::InstallIntelGraphicsServer({});
  Answers got{};
  // A new thread is needed because COM is set up per thread and the test's own thread may have it
  // already. The data word is asked first, before the other two initialize anything.
  std::thread([&] {
    const CIntelGraphicsPowerSettings settings;
    got.word = settings.GetPanelDataWord();
    got.found = settings.FindInternalPanel(got.panel);
    got.set = settings.IsPanelDataSet();
    // Each undid its own initialization.
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
  }).join();
  // The same default server answers 1 when COM is ready, so this 0 comes from the thread and not
  // from the panel.
  EXPECT_EQ(got.word, 0u);
  EXPECT_TRUE(got.found);
  EXPECT_TRUE(got.set);
}

}  // namespace
