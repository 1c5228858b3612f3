// notebook.txt, the notebook's part of a saved machine, and the numbers of
// the notebook's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "emu/machine.h"
#include "support/machine_load.h"
#include "notebook/key_value_text.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"

namespace {

// Each row holds a text, the largest value allowed and the expected result. The limit is
// inclusive: "10" with a limit of 10 gives 10, while "11" is refused.
TEST(UnsignedText, NumbersWithoutSignWithinTheirRange) {
  struct Case {
    const char* text;
    unsigned long long max;
    // Empty means the text has to be refused, which keeps a refusal apart from a parsed 0.
    std::optional<unsigned long long> value;
  };
  // The pairs around 4294967295 and 18446744073709551615 test the last value that fits and the
  // first that does not, so overflow must be refused and not wrapped. Signs are refused even where
  // the value would fit, as with "-0". A bare "0x" has no digits, and blanks or letters around a
  // number are not skipped.
  const Case cases[] = {
      {"0", 10, 0},
      {"10", 10, 10},
      {"11", 10, std::nullopt},
      {"0x1F", 0xFF, 0x1F},
      {"0Xff", 0xFF, 0xFF},
      {"0x100", 0xFF, std::nullopt},
      {"4294967295", 0xFFFFFFFF, 0xFFFFFFFF},
      {"4294967296", 0xFFFFFFFF, std::nullopt},
      {"18446744073709551615", ~0ull, ~0ull},
      {"18446744073709551616", ~0ull, std::nullopt},
      {"0xFFFFFFFFFFFFFFFFF", ~0ull, std::nullopt},
      {"5", 0, std::nullopt},
      {"-1", 0xFFFFFFFF, std::nullopt},
      {"-18446744073709551615", ~0ull, std::nullopt},
      {"+1", 10, std::nullopt},
      {"-0", 10, std::nullopt},
      {"", 10, std::nullopt},
      {"0x", 10, std::nullopt},
      {" 1", 10, std::nullopt},
      {"1 ", 10, std::nullopt},
      {"1a", 0xFF, std::nullopt},
      {"0x1g", 0xFF, std::nullopt},
  };
  // The text is added to the message because a failed row does not stop the loop.
  for (const Case& c : cases) EXPECT_EQ(notebook::ParseUnsigned(c.text, c.max), c.value) << c.text;
}

// SetUp saves a machine and keeps its notebook.txt in saved_. A test derives a changed text from
// that copy and hands it to LoadFailure, so saved_ itself stays as it was written.
class NotebookText : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("notebook_text_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off never reached TearDown, so its directory may still be there.
    std::filesystem::remove_all(dir_);
    notebook::Install(notebook::DefaultProfile());
    std::string error;
    // The value is set explicitly because the tests search the saved text for "kernel.c4 = on". A
    // failed ASSERT here also keeps the test body from running.
    ASSERT_TRUE(notebook::SetStateKey("kernel.c4", "on", error)) << error;
    emu::SaveMachine(dir_);
    // Binary mode keeps line ends as they were written, so offsets and newline counts match the
    // file.
    std::ifstream in(dir_ / "notebook.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    saved_ = text.str();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The line number of the line that starts with start.
  size_t LineOf(const std::string& start) const {
    const auto at = saved_.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    return static_cast<size_t>(std::count(saved_.begin(), saved_.begin() + static_cast<long>(at) + 1, '\n')) + 1;
  }

  // Changes the first occurrence only. If from is absent, the test is marked failed and the text
  // comes back unchanged.
  std::string Replaced(const std::string& from, const std::string& to) const {
    std::string text = saved_;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws when its position is npos, so the failed search must not reach
    // it.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  // The message of loading text as notebook.txt; empty when it loaded.
  std::string LoadFailure(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(dir_ / "notebook.txt", std::ios::binary | std::ios::trunc) << text;
    return zolt_test::LoadMachineFailure(dir_);
  }

  std::filesystem::path dir_;
  std::string saved_;
};

TEST_F(NotebookText, AFileThatIsNotWholeAndRightIsRefusedNamingTheLine) {
  // Every message has to contain this path as well as the text in the row's said.
  const std::string file = (dir_ / "notebook.txt").string();
  const std::string c4 = std::to_string(LineOf("kernel.c4"));
  const std::string lines = std::to_string(std::count(saved_.begin(), saved_.end(), '\n'));
  struct Case {
    const char* name;
    std::string text;
    std::string said;
  };
  // "kernel.c4 = on" has 14 characters, so keeping 13 ends the file at "kernel.c4 = o", in the
  // middle of a value. Cutting before the key leaves whole lines, and then the missing key is what
  // gets reported. For a repeated key the message names the second line, hence LineOf plus one.
  // -18446744073709551615 would become 1 if it wrapped in 64 bits, so it shows that the sign
  // itself is refused.
  const Case cases[] = {
      {"empty", "", "no [state] section"},
      {"cut before its state", saved_.substr(0, saved_.find("[state]")), "no [state] section"},
      {"cut inside a value", saved_.substr(0, saved_.find("kernel.c4 = on") + 13), "line " + c4 + ": the file ends"},
      {"cut at a line end", saved_.substr(0, saved_.find("kernel.c4 = on")), "no line for key"},
      {"a key left out", Replaced("kernel.c4 = on\n", ""), "no line for key 'kernel.c4'"},
      {"a key twice", Replaced("kernel.c4 = on\n", "kernel.c4 = on\nkernel.c4 = on\n"),
       "line " + std::to_string(LineOf("kernel.c4") + 1) + ": key 'kernel.c4' given twice"},
      {"an unknown key", saved_ + "colour = red\n", "line " + std::to_string(std::stoul(lines) + 1) + ": unknown"},
      {"a line without =", saved_ + "colour\n", "line " + std::to_string(std::stoul(lines) + 1)},
      {"a refused value", Replaced("kernel.c4 = on", "kernel.c4 = sideways"), "line " + c4 + ":"},
      {"a negative number", Replaced("sensor.status = 0", "sensor.status = -18446744073709551615"),
       "line " + std::to_string(LineOf("sensor.status")) + ":"},
      {"a minus one", Replaced("sensor.status = 0", "sensor.status = -1"), "-1"},
      {"a bad profile line", Replaced("native_x64 = yes", "native_x64 = 2"),
       "line " + std::to_string(LineOf("native_x64")) + ":"},
      {"an unknown notebook", Replaced("profile = default", "profile = teapot"),
       "line " + std::to_string(LineOf("profile")) + ": notebook state: unknown profile"},
      {"a negative profile number", Replaced("first_inst_id = ", "first_inst_id = -"),
       "line " + std::to_string(LineOf("first_inst_id")) + ":"},
  };
  for (const Case& c : cases) {
    const std::string failure = LoadFailure(c.text);
    EXPECT_NE(failure.find(file), std::string::npos) << c.name << ": " << failure;
    EXPECT_NE(failure.find(c.said), std::string::npos) << c.name << ": " << failure;
  }
}

TEST_F(NotebookText, AHandEditWithCommentsBlanksAndLineEndsLoads) {
  // Puts a comment, an empty line, padding around key and value and a carriage return where the
  // one line was.
  std::string edited = Replaced("kernel.c4 = on\n", "# switched by hand\n\n   kernel.c4   =   off  \r\n");
  // "[state]" and its newline are 8 characters. Skipping them drops the old heading whole, so the
  // new one with \r\n does not leave an empty line behind.
  edited = edited.substr(0, edited.find("[state]")) + "[state]\r\n" + edited.substr(edited.find("[state]") + 8);
  ASSERT_EQ(LoadFailure(edited), "");
  // Without this flag the test would pass if the key were missing from the list and nothing had
  // been compared.
  bool found = false;
  for (const notebook::StateKey& key : notebook::StateKeys()) {
    if (key.key == "kernel.c4") {
      found = true;
      // SetUp stored "on", so "off" shows that the edited line took effect.
      EXPECT_EQ(key.get(), "off");
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(NotebookText, ASaveThatCannotWriteItsFileFails) {
  std::filesystem::remove(dir_ / "notebook.txt");
  // A directory with the file's name makes opening it for writing fail. The saved file has to be
  // removed first, since a directory cannot be created over it.
  std::filesystem::create_directory(dir_ / "notebook.txt");
  EXPECT_THROW(emu::SaveMachine(dir_), std::runtime_error);
}

}  // namespace
