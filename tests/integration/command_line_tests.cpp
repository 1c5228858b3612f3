/*
 * Checks how words become commands and how a reply becomes a line of text, without sending any
 * request. ParseArguments takes the global options out of the words and yields them beside the
 * command, while ParseCommand, which gets the words of a shell line, knows no such options.
 * SplitWords cuts such a line into words. Bad input of either parser has to end in a UsageError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

using zoltctl::ParseArguments;
using Args = std::vector<std::string>;

TEST(CommandLine, IoctlForms) {
  struct Case {
    Args args;
    ULONG code;
    std::vector<BYTE> input;
    size_t out;
  };
  // Without --out the output size is 1024. The code and the input bytes take hex digits of either
  // case, and --out may stand before the code as well as after it.
  for (const auto& c : {Case{{"ioctl", "0x6000"}, 0x6000, {}, 1024},
                        Case{{"ioctl", "0x6014", "010000"}, 0x6014, {1, 0, 0}, 1024},
                        Case{{"ioctl", "0XaBcD", "FFfe", "--out", "8"}, 0xABCD, {0xFF, 0xFE}, 8},
                        Case{{"ioctl", "--out", "0", "0xFFFFFFFF"}, 0xFFFFFFFF, {}, 0}}) {
    const auto invocation = ParseArguments(c.args);
    const auto* io = std::get_if<zoltctl::Ioctl>(&invocation.command);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->code, c.code);
    EXPECT_EQ(io->input, c.input);
    EXPECT_EQ(io->outputSize, c.out);
  }
}

TEST(CommandLine, GlobalOptionsAnywhere) {
  // The options are scattered between the command's words; what remains is reg export f.reg HKCU,
  // in that order.
  const auto invocation = ParseArguments({"reg", "--trace", "verbose", "export", "f.reg", "--state", "dir", "HKCU"});
  EXPECT_EQ(invocation.state, std::filesystem::path("dir"));
  EXPECT_EQ(invocation.trace, "verbose");
  const auto* exported = std::get_if<zoltctl::RegExport>(&invocation.command);
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->file, "f.reg");
  EXPECT_EQ(exported->key, "HKCU");
}

TEST(CommandLine, OtherCommands) {
  EXPECT_TRUE(std::holds_alternative<zoltctl::Help>(ParseArguments({"help"}).command));
  EXPECT_TRUE(std::holds_alternative<zoltctl::Shell>(ParseArguments({"shell"}).command));
  const auto import = std::get<zoltctl::RegImport>(ParseArguments({"reg", "import", "a.reg"}).command);
  EXPECT_EQ(import.file, "a.reg");
  // A missing key is kept as an empty string, not as an error.
  EXPECT_EQ(std::get<zoltctl::RegExport>(ParseArguments({"reg", "export", "a.reg"}).command).key, "");
}

TEST(CommandLine, UsageErrors) {
  // Among these, "6000" lacks the 0x, 0x123456789 does not fit 32 bits, "abc" has half a byte too
  // many, and 2000000 is beyond the largest output size.
  for (const Args& args :
       {Args{}, Args{"nope"}, Args{"ioctl"}, Args{"ioctl", "6000"}, Args{"ioctl", "0x"}, Args{"ioctl", "0x123456789"},
        Args{"ioctl", "0xG"}, Args{"ioctl", "0x1", "abc"}, Args{"ioctl", "0x1", "0g"}, Args{"ioctl", "0x1", "00", "11"},
        Args{"ioctl", "0x1", "--out"}, Args{"ioctl", "0x1", "--out", "-1"}, Args{"ioctl", "0x1", "--out", "2000000"},
        Args{"ioctl", "0x1", "--bogus"}, Args{"reg"}, Args{"reg", "import"}, Args{"reg", "move", "f"},
        Args{"reg", "export", "f", "k", "x"}, Args{"help", "me"}, Args{"shell", "x"}, Args{"--state"},
        Args{"--trace", "loud", "help"}, Args{"--trace"}}) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_THROW(ParseArguments(args), zoltctl::UsageError) << joined;
  }
}

TEST(CommandLine, ShellLinesTakeNoGlobalOptions) {
  EXPECT_THROW(zoltctl::ParseCommand({"--state", "d", "help"}), zoltctl::UsageError);
  // The carriage return counts as a separator, so a line that ends in CR LF leaves no stray
  // character on its last word.
  EXPECT_EQ(zoltctl::SplitWords("  ioctl\t0x6000   00 \r"), (Args{"ioctl", "0x6000", "00"}));
  EXPECT_TRUE(zoltctl::SplitWords("   ").empty());
}

TEST(IoResult, LowerCaseHexOfTheCompletedBytesOnly) {
  // The buffer holds two bytes, but none were completed, so none are printed.
  EXPECT_EQ(zoltctl::FormatIoResult(0, 0, {1, 2}), "hr=0x00000000 bytes=0 out=");
  EXPECT_EQ(zoltctl::FormatIoResult(static_cast<HRESULT>(0x80070057), 2, {0xAB, 0x0C, 0xFF}),
            "hr=0x80070057 bytes=2 out=ab0c");
  // A byte count beyond the buffer prints what the buffer has.
  EXPECT_EQ(zoltctl::FormatIoResult(0, 4, {0xAB}), "hr=0x00000000 bytes=4 out=ab");
}

}  // namespace
