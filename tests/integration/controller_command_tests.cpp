// zoltctl's controller commands: their forms and the words they print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

using Args = std::vector<std::string>;
using Kind = zoltctl::ControllerCommand::Kind;

// The parser is called directly here, without running the program. The first table holds accepted
// word lists with the fields they must give. The loop after it holds lists that must end in
// UsageError.
TEST(ControllerCommandLine, Forms) {
  struct Case {
    Args args;
    Kind kind;
    // On and off become 1 and 0: "switches set on off" gives first 1 and second 0, and "set 0 1"
    // gives the reverse. Forms without a value must leave both at 0.
    DWORD first, second;
    std::string peerStep;
  };
  const Case cases[] = {
      {{"switches"}, Kind::SwitchesGet, 0, 0, ""},
      {{"switches", "get"}, Kind::SwitchesGet, 0, 0, ""},
      {{"switches", "set", "on", "off"}, Kind::SwitchesSet, 1, 0, ""},
      {{"switches", "set", "0", "1"}, Kind::SwitchesSet, 0, 1, ""},
      {{"airplane"}, Kind::AirplaneGet, 0, 0, ""},
      {{"airplane", "on"}, Kind::AirplaneSet, 1, 0, ""},
      {{"airplane", "off"}, Kind::AirplaneSet, 0, 0, ""},
      {{"poll"}, Kind::Poll, 0, 0, ""},
      {{"peer", "notify", "hold"}, Kind::PeerNotify, 0, 0, "hold"},
      {{"controller", "show"}, Kind::ControllerShow, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // ParseCommand returns a variant. If the words were taken for another command type, std::get
    // throws and the test ends here, before any field is compared.
    const auto command = std::get<zoltctl::ControllerCommand>(zoltctl::ParseCommand(c.args));
    EXPECT_EQ(command.kind, c.kind) << c.args[0];
    EXPECT_EQ(command.first, c.first) << c.args[0];
    EXPECT_EQ(command.second, c.second) << c.args[0];
    EXPECT_EQ(command.peerStep, c.peerStep) << c.args[0];
  }
  // Wrong word counts and unknown words are both refused. "controller" alone is an error, although
  // "switches" and "airplane" alone are valid and read the current state.
  for (const Args& args : {Args{"switches", "set", "on"}, Args{"switches", "set", "on", "maybe"},
                           Args{"switches", "flip"}, Args{"airplane", "toggle"}, Args{"airplane", "on", "off"},
                           Args{"poll", "now"}, Args{"peer", "notify"}, Args{"peer", "notify", "shout"},
                           Args{"peer", "other", "create"}, Args{"controller"}, Args{"controller", "hide"}}) {
    EXPECT_THROW(zoltctl::ParseCommand(args), zoltctl::UsageError) << args[0] << " " << args.size();
  }
}

TEST(ControllerCommandLine, ReplyWordsInWords) {
  EXPECT_EQ(zoltctl::DescribeSwitches(0), "switches: not present (word 0x00000000)");
  // 0x203 has 0x200 set and 0x100 clear, which reads as second on and first off.
  EXPECT_EQ(zoltctl::DescribeSwitches(0x203), "switches: present, first off, second on (word 0x00000203)");
  EXPECT_EQ(zoltctl::DescribeAirplane(0), "airplane: cannot be switched (word 0x00000000)");
  // The word 3 is 1 for "can be switched" plus 2 for "on".
  EXPECT_EQ(zoltctl::DescribeAirplane(3), "airplane: can be switched, on (word 0x00000003)");
  // The byte count is looked at first: with 0 bytes there is no word to read, so the text gives
  // the count instead. With 4 bytes, bit 2 of the word tells signalled (3) from not signalled (1).
  EXPECT_EQ(zoltctl::DescribePoll(0, 0), "poll: the peer's notification objects do not exist (0 bytes)");
  EXPECT_EQ(zoltctl::DescribePoll(4, 3),
            "poll: the peer's notification objects exist, notification signalled (this poll reset it) (word "
            "0x00000003)");
  EXPECT_EQ(zoltctl::DescribePoll(4, 1), "poll: the peer's notification objects exist, no notification (word 0x00000001)");
}

}  // namespace
