// zoltctl's battery text and battery-health commands against a stand-in for
// the driver that answers as the driver's requests do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battery_commands.h"
#include "command_line.h"

namespace {

using zoltctl::BatteryCommand;
using zoltctl::RequestReply;

constexpr ULONG kBatteryHealth = 0x6040;
constexpr ULONG kBatteryText = 0x6048;
constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);

// The bytes must number at least 4; nothing is checked here.
DWORD WordOf(const std::vector<BYTE>& bytes) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

// The value fills the first four bytes and the rest stay zero, so size must be at least 4.
std::vector<BYTE> Bytes(DWORD value, size_t size) {
  std::vector<BYTE> out(size);
  std::memcpy(out.data(), &value, 4);
  return out;
}

// The text request's size protocol over texts that change from one call to the next.
struct TextDriver {
  // Must hold at least one text, since the index is bounded by size() - 1.
  std::vector<std::u16string> texts;  // the text each call composes; the last one stays
  size_t calls = 0;

  RequestReply operator()(ULONG code, const std::vector<BYTE>& input, size_t outputSize) {
    EXPECT_EQ(code, kBatteryText);
    // Size questions count as calls too, so a text can change between the size and the read that
    // follows it. With three texts the fourth call gets the third one again.
    const std::u16string& text = texts[std::min(calls++, texts.size() - 1)];
    const DWORD n = WordOf(input);
    RequestReply reply;
    // An input of 0 asks for the size, told in UTF-16 units with one more for the terminator: 6
    // for "short".
    if (n == 0) {
      reply.output = Bytes(static_cast<DWORD>(text.size() + 1), outputSize);
      reply.bytes = 4;
      return reply;
    }
    // Here the input is a byte count, and the terminator is not required: "short" needs 10 bytes
    // in both the input word and the output.
    if (n < 2 * text.size() || outputSize < 2 * text.size()) {
      reply.status = kInvalidArg;
      return reply;
    }
    reply.output.assign(outputSize, 0);
    std::memcpy(reply.output.data(), text.data(), 2 * text.size());
    reply.bytes = 2 * text.size();
    return reply;
  }
};

// The words must parse to a battery command; std::get throws for any other.
int RunCommand(const std::vector<std::string>& words, const zoltctl::SendRequest& send, std::string& out) {
  const auto command = std::get<BatteryCommand>(zoltctl::ParseCommand(words));
  std::ostringstream stream;
  const int status = zoltctl::RunBatteryCommand(command, send, stream);
  out = stream.str();
  return status;
}

TEST(BatteryTextCommand, PrintsTheTextWithPlainLineEnds) {
  TextDriver driver{{u"Akkuüberwachung läuft.\r\n\r\n電池\r\n\r\n"}};
  std::string out;
  // std::ref makes the command call this very object, so its call counter can be checked
  // afterwards.
  EXPECT_EQ(RunCommand({"battery", "text"}, std::ref(driver), out), 0);
  EXPECT_EQ(out, "Akkuüberwachung läuft.\n\n電池\n\n");
  EXPECT_EQ(driver.calls, 2u);
}

TEST(BatteryTextCommand, AsksForTheSizeAgainWhenTheTextGrewMeanwhile) {
  TextDriver driver{{u"short", u"a longer text", u"a longer text"}};
  std::string out;
  EXPECT_EQ(RunCommand({"battery", "text"}, std::ref(driver), out), 0);
  EXPECT_EQ(out, "a longer text");
  // The size told for "short" is 6 units, but the second call composes 13 units, 26 bytes, and
  // refuses. The third call tells 14 and the fourth delivers the text.
  EXPECT_EQ(driver.calls, 4u);
}

TEST(BatteryTextCommand, AnEmptyTextAndARefusalAreTold) {
  TextDriver empty{{u""}};
  std::string out;
  // The size reply for an empty text is 1, the terminator alone. That is told as a message with
  // exit code 0, not as a failure.
  EXPECT_EQ(RunCommand({"battery", "text"}, std::ref(empty), out), 0);
  EXPECT_EQ(out, "(the driver has no battery text now)\n");

  // A text that grows at every call is given up after a few tries.
  TextDriver growing{{u"1", u"123", u"12345", u"1234567", u"123456789", u"12345678901", u"1234567890123"}};
  // Each text is two units longer than the one before, so a buffer for the size just told is too
  // small: 2 units for "1", then 3 to deliver. The seventh text stays, so a fourth try would
  // succeed; the refusal shows that the command stops before it.
  EXPECT_EQ(RunCommand({"battery", "text"}, std::ref(growing), out), 1);
  EXPECT_EQ(out, "battery text refused: hr=0x80070057\n");
}

TEST(BatteryHealthCommand, SendsTheGetSetWordAndTellsTheReply) {
  struct Case {
    std::vector<std::string> words;
    DWORD sent;
    DWORD reply;
    const char* mode;
  };
  // The word sent is 1 to get and 2 to set, with 0x100 added for on. In the reply, bit 0 tells
  // that battery 1 is built in and bit 1 that the mode is on; a reply of 0 to a set is still a
  // success.
  const Case cases[] = {
      {{"battery", "health"}, 1, 1, "battery-health mode:  off\n"},
      {{"battery", "health", "get"}, 1, 3, "battery-health mode:  on (charging between 45 % and 50 %)\n"},
      {{"battery", "health", "on"}, 0x102, 3, "battery-health mode:  on (charging between 45 % and 50 %)\n"},
      {{"battery", "health", "off"}, 2, 1, "battery-health mode:  off\n"},
      {{"battery", "health", "on"}, 0x102, 0,
       "battery-health mode:  not offered for battery 1 (a set still acts on a built-in battery 2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    std::vector<BYTE> input;
    const auto send = [&](ULONG code, const std::vector<BYTE>& in, size_t outputSize) {
      EXPECT_EQ(code, kBatteryHealth);
      EXPECT_EQ(outputSize, 4u);
      // Kept for the checks after the run, where the size is asserted before the word is read.
      input = in;
      RequestReply reply;
      reply.output = Bytes(c.reply, 4);
      reply.bytes = 4;
      return reply;
    };
    std::string out;
    EXPECT_EQ(RunCommand(c.words, send, out), 0);
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(WordOf(input), c.sent);
    EXPECT_EQ(out, std::string("battery 1 built in:   ") + ((c.reply & 1) != 0 ? "yes" : "no") + "\n" + c.mode);
  }
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"battery", "health", "toggle"}, {"battery", "health", "on", "now"},
        {"battery", "text", "now"}}) {
    EXPECT_THROW(zoltctl::ParseCommand(bad), zoltctl::UsageError);
  }
}

}  // namespace
