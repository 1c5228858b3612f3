// The battery text through the host: its size protocol, its paragraphs and
// their conditions in each language of the language library, and the sample
// text of the NLS switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "driver/IoControlCodes.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "notebook/background_window.h"
#include "notebook/language_library.h"
#include "notebook/named_profiles.h"
#include "notebook_host.h"
#include "win_string.h"

namespace {

using notebook_host::Word;
using notebook_host::WordAt;
using testing::Each;

constexpr char16_t kJoiner[] = u"\r\n\r\n";
constexpr char16_t kNlsKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS";

// The library's text for id with the arguments put into its %d in order, as
// the driver formats it.
std::u16string Formatted(std::u16string_view folder, UINT id, std::initializer_list<int> args = {}) {
  const std::u16string text = notebook::LanguageText(folder, id);
  if (args.size() == 0) return text;
  std::u16string out;
  auto arg = args.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'd' && arg != args.end()) {
      for (const char c : std::to_string(*arg++)) out += static_cast<char16_t>(c);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string Units(const std::vector<BYTE>& bytes, size_t count) {
  std::u16string text(count / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

class BatteryTextRequest : public notebook_host::NotebookHostTest {
 protected:
  // The size query's answer: the text's length plus one.
  DWORD SizeQuery() {
    const auto result = Send(IOCTL_ZOLT_BATTERY_TEXT, Word(0), 4);
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information, 4u);
    return WordAt(result.output);
  }
  // The text as a client reads it: the size query, then a buffer of that many units.
  std::u16string Text() {
    const size_t bytes = static_cast<size_t>(SizeQuery()) * 2;
    const auto result = Send(IOCTL_ZOLT_BATTERY_TEXT, Word(static_cast<DWORD>(bytes)), bytes);
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information + 2, bytes);
    return Units(result.output, result.information);
  }
  void FreshMachine() {
    TearDown();
    emu::ResetMachine();
    SetUp();
  }
};

TEST_F(BatteryTextRequest, TheSizeQueryCountsATerminatorThatTheTextDoesNotCarry) {
  Start();
  const std::u16string expected = notebook::LanguageText(u"US", 1008) + kJoiner;
  const DWORD length = static_cast<DWORD>(expected.size());
  EXPECT_EQ(SizeQuery(), length + 1);

  struct Case {
    const char* what;
    std::vector<BYTE> input;
    size_t outputSize;
    HRESULT status;
    size_t bytes;
  };
  const Case cases[] = {
      {"exactly the text", Word(2 * length), 2 * length, S_OK, 2 * length},
      {"the client's buffer with room for its terminator", Word(2 * length + 2), 2 * length + 2, S_OK, 2 * length},
      {"N = 2L - 1", Word(2 * length - 1), 2 * length + 2, E_INVALIDARG, 0},
      {"N = 1", Word(1), 2 * length + 2, E_INVALIDARG, 0},
      {"N large, output a unit short", Word(4 * length), 2 * length - 1, E_INVALIDARG, 0},
      {"size query with 3 output bytes", Word(0), 3, E_INVALIDARG, 0},
      {"input of 3 bytes", {0, 0, 0}, 4, E_INVALIDARG, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Send(IOCTL_ZOLT_BATTERY_TEXT, c.input, c.outputSize);
    EXPECT_EQ(result.status, c.status);
    ASSERT_EQ(result.information, c.bytes);
    if (c.status == S_OK) {
      EXPECT_EQ(Units(result.output, c.bytes), expected);
      // No terminator is sent: what lies beyond the text is untouched.
      EXPECT_THAT(std::vector<BYTE>(result.output.begin() + static_cast<long>(c.bytes), result.output.end()), Each(0));
    } else {
      EXPECT_THAT(result.output, Each(0));
    }
  }
}

TEST_F(BatteryTextRequest, WithoutTheBackgroundWindowAndWithNothingToSayTheTextIsEmpty) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.backgroundWindow.present = false;
  Start(profile);
  EXPECT_EQ(SizeQuery(), 1u);
  const auto result = Send(IOCTL_ZOLT_BATTERY_TEXT, Word(2), 2);
  EXPECT_EQ(result.status, S_OK);
  EXPECT_EQ(result.information, 0u);
}

TEST_F(BatteryTextRequest, ATextThatGrewSinceTheSizeQueryIsRefusedUntilTheClientAsksAgain) {
  Start();
  const DWORD units = SizeQuery();
  // The background process now wants the charge-stop line and its state line.
  ASSERT_TRUE(notebook::SetBackgroundWindowWord(0, 0x10));
  ASSERT_TRUE(notebook::SetBackgroundWindowWord(136, 0x3));
  const auto stale = Send(IOCTL_ZOLT_BATTERY_TEXT, Word(units * 2), units * 2);
  EXPECT_EQ(stale.status, E_INVALIDARG);
  EXPECT_EQ(stale.information, 0u);
  EXPECT_EQ(Text(), notebook::LanguageText(u"US", 1011) + kJoiner + notebook::LanguageText(u"US", 442) + kJoiner);
}

// One battery (the default notebook's built-in one) unless said otherwise.
struct ParagraphCase {
  const char* what;
  void (*prepare)(notebook::Profile&);
  std::u16string (*expected)();
};

std::u16string Us(UINT id, std::initializer_list<int> args = {}) { return Formatted(u"US", id, args) + kJoiner; }

const ParagraphCase kParagraphCases[] = {
    {"all clear", [](notebook::Profile&) {}, [] { return Us(1008); }},
    {"charge-stop line", [](notebook::Profile& p) { p.backgroundWindow.chargeStopWord = 0x10; },
     [] { return Us(1011); }},
    // Bit 12 picks the line's variant and suppresses the summary; the variant's text is taken as it stands.
    {"charge-stop variant", [](notebook::Profile& p) { p.backgroundWindow.chargeStopWord = 0x1011; },
     [] { return notebook::LanguageText(u"US", 1012) + kJoiner; }},
    {"summary kind 1",
     [](notebook::Profile& p) {
       p.backgroundWindow.chargeStopWord = 0x1;
       p.backgroundWindow.summaryWord = 0x5004;
     },
     [] { return Us(1000, {5}); }},
    {"summary kind 2",
     [](notebook::Profile& p) {
       p.backgroundWindow.chargeStopWord = 0x2;
       p.backgroundWindow.summaryWord = 0x5004;
     },
     [] { return Us(1001, {80}); }},
    // The charge-stop bit is no part of the kind.
    {"charge-stop line and summary kind 3",
     [](notebook::Profile& p) {
       p.backgroundWindow.chargeStopWord = 0x13;
       p.backgroundWindow.summaryWord = 0x5028;
     },
     [] { return Us(1011) + Us(1010, {41, 80}); }},
    {"no summary of kind 4", [](notebook::Profile& p) { p.backgroundWindow.chargeStopWord = 0x4; },
     [] { return Us(1008); }},
    {"background state", [](notebook::Profile& p) { p.backgroundWindow.backgroundStateWord = 0x3; },
     [] { return Us(442); }},
    {"background state needs both bits", [](notebook::Profile& p) { p.backgroundWindow.backgroundStateWord = 0x1; },
     [] { return Us(1008); }},
    {"worn and to be replaced",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].condition = notebook::kConditionReplaceSoon | notebook::kConditionCapacityLow;
     },
     [] { return Us(1022) + Us(1023); }},
    {"not genuine, failing",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].condition = notebook::kConditionCalibrate | notebook::kConditionFailing;
     },
     [] { return Us(1027) + Us(1033); }},
    {"overheated within the warranty",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].condition = notebook::kConditionOverheat;
       p.batteries.batteries[0].date = "2026-10-01";
     },
     [] { return Us(1026); }},
    // 2025-03-01 + 6 months + 1 year is 2026-09-01.
    {"overheated past the warranty",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].condition = notebook::kConditionOverheat;
       p.batteries.batteries[0].date = "2025-03-01";
     },
     [] { return Us(1032); }},
    {"label under full charge control",
     [](notebook::Profile& p) { p.batteries.batteries[0].condition = notebook::kConditionCellImbalance; },
     [] { return Us(1029); }},
    {"no label without full charge control",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].condition = notebook::kConditionCellImbalance;
       p.batteries.batteries[0].dischargeCapable = false;
     },
     [] { return Us(1008); }},
    // Full charge 46000 of design 48000: 95 %.
    {"low level of a flagged battery",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].conditionFlag = 1;
       p.batteries.batteries[0].warningLevel = 10;
     },
     [] { return Us(1012, {95}); }},
    {"a flagged level other than 10 or 20 only withholds the header",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].conditionFlag = 1;
       p.batteries.batteries[0].warningLevel = 5;
     },
     [] { return std::u16string(); }},
    {"a replaceable battery's state",
     [](notebook::Profile& p) { p.batteries.batteries[0].builtIn = false; }, [] { return Us(1015, {95}); }},
    {"a replaceable battery's state while its monitor is not ready",
     [](notebook::Profile& p) {
       p.batteries.batteries[0].builtIn = false;
       p.backgroundWindow.monitorStateWord = 0x3;
     },
     [] { return Us(1008); }},
    {"no battery", [](notebook::Profile& p) { p.batteries.batteries[0].present = false; }, [] { return Us(1007); }},
};

TEST_F(BatteryTextRequest, ParagraphsAndTheirConditions) {
  for (const ParagraphCase& c : kParagraphCases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    notebook::Profile profile = notebook::DefaultProfile();
    c.prepare(profile);
    Start(profile);
    EXPECT_EQ(ToUtf8(Text()), ToUtf8(c.expected()));
  }
}

TEST_F(BatteryTextRequest, TwoBatteriesNameTheirParagraphs) {
  notebook::Profile profile = notebook::ProfileNamed("two_batteries");
  profile.batteries.batteries[0].condition = notebook::kConditionCalibrate;
  profile.batteries.batteries[1].condition = notebook::kConditionReplaceSoon | notebook::kConditionCalibrate;
  profile.backgroundWindow.chargeStopWord = 0x00110000;
  profile.backgroundWindow.summaryWord = 0x50040000;
  profile.backgroundWindow.backgroundStateWord = 0xF;
  Start(profile);
  const std::u16string name2 = notebook::LanguageText(u"US", 492) + u" : ";
  // Warnings by step, battery 1 before battery 2: battery 2 is worn (step 2);
  // only battery 1's calibration counts (step 8). Then the window's lines.
  EXPECT_EQ(ToUtf8(Text()), ToUtf8(name2 + Us(1022) + Us(1027) + name2 + Us(1011) + Us(443, {1}) + name2 +
                                   Us(1000, {5}) + Us(443, {2})));
}

TEST_F(BatteryTextRequest, TwoReplaceableBatteriesTellTheirStates) {
  notebook::Profile profile = notebook::ProfileNamed("two_batteries");
  profile.batteries.batteries[0].builtIn = false;
  Start(profile);
  // Capacity percents: 46000 of 48000 and 31000 of 32000.
  EXPECT_EQ(ToUtf8(Text()), ToUtf8(Us(1016, {95}) + Us(1017, {96})));
}

TEST_F(BatteryTextRequest, EveryLanguageOfTheLibrary) {
  struct Language {
    LANGID id;
    const char16_t* folder;
  };
  const Language languages[] = {{0x0409, u"US"}, {0x0407, u"GR"}, {0x040C, u"FR"}, {0x0411, u"JP"}, {0x0804, u"SC"}};
  for (const Language& language : languages) {
    SCOPED_TRACE(ToUtf8(language.folder));
    FreshMachine();
    notebook::Profile profile = notebook::ProfileNamed("two_batteries");
    profile.systemLanguage = language.id;
    profile.batteries.batteries[1].condition = notebook::kConditionReplaceSoon;
    profile.backgroundWindow.chargeStopWord = 0x1;
    profile.backgroundWindow.summaryWord = 0x4;
    Start(profile);
    const std::u16string f = language.folder;
    EXPECT_EQ(ToUtf8(Text()), ToUtf8(notebook::LanguageText(f, 492) + u" : " + Formatted(f, 1022) + kJoiner +
                                     notebook::LanguageText(f, 491) + u" : " + Formatted(f, 1000, {5}) + kJoiner));
  }
}

TEST_F(BatteryTextRequest, LanguageStringsOfAnyLengthOrFormAreComposedWhole) {
  const notebook::Profile profile = notebook::DefaultProfile();
  notebook::Install(profile);
  // A copy of the library whose texts are far longer than any buffer a
  // composer might size by guess, one of them with placeholders it has no
  // arguments for.
  const std::u16string longHeader(70000, u'h');
  emu::loader::Component library;
  library.match = notebook::LanguageLibraryPath(profile, u"US");
  library.strings[1000] = std::u16string(30000, u'a') + u"%d%s%n%p%d" + std::u16string(30000, u'z');
  library.strings[1008] = longHeader;
  emu::loader::RegisterComponent(library);
  StartHost();

  EXPECT_EQ(Text(), longHeader + kJoiner);

  // Summary kind 1 with the value 4: one argument, 5.
  ASSERT_TRUE(notebook::SetBackgroundWindowWord(0, 0x1));
  ASSERT_TRUE(notebook::SetBackgroundWindowWord(16, 0x4));
  const std::u16string text = Text();
  ASSERT_EQ(text.size(), 30000u + 9u + 30000u + 4u);
  EXPECT_EQ(text.substr(0, 30000), std::u16string(30000, u'a'));
  EXPECT_EQ(text.substr(30000, 14), u"5%s%n%p%d" + std::u16string(5, u'z'));
  EXPECT_TRUE(host_.Faults().empty());
}

std::u16string SampleText(std::u16string_view folder) {
  std::u16string sample;
  const auto line = [&](UINT id, std::initializer_list<int> args) { sample += Formatted(folder, id, args) + u"\r\n"; };
  line(1000, {95});
  line(1001, {85});
  for (UINT id = 1006; id <= 1035; ++id) {
    if (id == 1010) {
      line(id, {85, 95});
    } else if (id >= 1012 && id <= 1017) {
      line(id, {70});
    } else if (id >= 1018 && id <= 1020) {
      line(id, {1, 0, 1, 0});
    } else {
      sample += notebook::LanguageText(folder, id) + u"\r\n";
    }
  }
  return sample;
}

TEST_F(BatteryTextRequest, UnderTheNlsSwitchParallelRequestsAllGetTheOneSampleText) {
  notebook::Install(notebook::DefaultProfile());
  ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", u"1"));
  StartHost();

  constexpr int kClients = 8;
  std::vector<std::u16string> texts(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) clients.emplace_back([&, i] { texts[i] = Text(); });
  for (std::thread& t : clients) t.join();

  const std::u16string expected = SampleText(u"US");
  for (const std::u16string& text : texts) EXPECT_EQ(ToUtf8(text), ToUtf8(expected));
  // Whatever the batteries do meanwhile, the sample stays as built.
  ASSERT_TRUE(notebook::SetBackgroundWindowWord(0, 0x10));
  EXPECT_EQ(ToUtf8(Text()), ToUtf8(expected));
}

TEST_F(BatteryTextRequest, WithoutALanguageLibraryOnlyTheParagraphsFrameRemains) {
  struct Case {
    bool nls;
    std::u16string expected;
  };
  std::u16string lineBreaks;
  for (int i = 0; i < 32; ++i) lineBreaks += u"\r\n";
  const Case cases[] = {
      // Two batteries, battery 2 worn: the name's " : " and the joiner stay.
      {false, std::u16string(u" : ") + kJoiner},
      {true, lineBreaks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nls);
    FreshMachine();
    notebook::Profile profile = notebook::ProfileNamed("two_batteries");
    profile.languageFolders = {};
    profile.batteries.batteries[1].condition = notebook::kConditionReplaceSoon;
    notebook::Install(profile);
    if (c.nls) {
      ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", u"1"));
    }
    StartHost();
    EXPECT_EQ(ToUtf8(Text()), ToUtf8(c.expected));
  }
}

}  // namespace
