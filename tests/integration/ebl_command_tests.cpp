// zoltctl's battery-life commands: their forms and the words they print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

using Args = std::vector<std::string>;
using Kind = zoltctl::EblCommand::Kind;

// Accepted forms are checked field by field, then refused ones. The bare "ebl" must mean the same
// as "ebl status", and just the enable form fills item and value.
TEST(EblCommandLine, Forms) {
  struct Case {
    Args args;
    Kind kind;
    std::string item;
    DWORD value;
  };
  const Case cases[] = {
      {{"ebl"}, Kind::Status, "", 0},
      {{"ebl", "status"}, Kind::Status, "", 0},
      {{"ebl", "on"}, Kind::On, "", 0},
      {{"ebl", "off"}, Kind::Off, "", 0},
      {{"ebl", "items"}, Kind::Items, "", 0},
      {{"ebl", "enable", "MuteAudio", "1"}, Kind::Enable, "MuteAudio", 1},
      {{"ebl", "enable", "TurnoffDisplay", "0"}, Kind::Enable, "TurnoffDisplay", 0},
  };
  for (const Case& c : cases) {
    const auto command = std::get<zoltctl::EblCommand>(zoltctl::ParseCommand(c.args));
    EXPECT_EQ(command.kind, c.kind) << c.args.size();
    EXPECT_EQ(command.item, c.item);
    EXPECT_EQ(command.value, c.value);
  }
  // Enable takes 0 or 1 as its value: "2" is refused, and so is "on", which the switches command
  // accepts. An empty item name, or one written as a path with a backslash, is refused by the
  // parser itself.
  for (const Args& args : {Args{"ebl", "toggle"}, Args{"ebl", "on", "now"}, Args{"ebl", "enable", "MuteAudio"},
                           Args{"ebl", "enable", "MuteAudio", "2"}, Args{"ebl", "enable", "MuteAudio", "on"},
                           Args{"ebl", "enable", "..\\Original", "1"}, Args{"ebl", "enable", "", "1"}}) {
    EXPECT_THROW(zoltctl::ParseCommand(args), zoltctl::UsageError) << args.size();
  }
}

// Bit 1 of the word means available and bit 2 means on; the on bit counts only together with the
// first.
TEST(EblCommandLine, TheStatusWordInWords) {
  EXPECT_EQ(zoltctl::DescribeEblStatus(0), "ebl: not available (word 0x00000000)");
  // A stale on bit of a mode that is not available says nothing more.
  EXPECT_EQ(zoltctl::DescribeEblStatus(2), "ebl: not available (word 0x00000002)");
  EXPECT_EQ(zoltctl::DescribeEblStatus(1), "ebl: available, off, no estimate (word 0x00000001)");
  // 0x1603 splits into the low byte 0x03, which is available plus on, and 0x16 above it, which is
  // 22, the minutes printed. A zero in that upper part, as in the word 1, reads as "no estimate".
  EXPECT_EQ(zoltctl::DescribeEblStatus(0x1603), "ebl: available, on, adds about 22 minutes (word 0x00001603)");
}

}  // namespace
