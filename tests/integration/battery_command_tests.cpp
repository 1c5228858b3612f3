// zoltctl's battery commands below the host: their forms and the report they print.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "battery_commands.h"
#include "command_line.h"

namespace {

using zoltctl::BatteryCommand;
using Kind = zoltctl::BatteryCommand::Kind;

// Copies the value's four bytes in host order without a bounds check, so the record must reach
// offset + 4. Going through memcpy lets offsets such as 222, which are not a multiple of 4, work
// too.
void Put(std::vector<BYTE>& record, size_t offset, DWORD value) { std::memcpy(record.data() + offset, &value, 4); }

TEST(BatteryCommand, Forms) {
  struct Case {
    std::vector<std::string> words;
    Kind kind;
    int index;
  };
  const Case cases[] = {
      {{"battery"}, Kind::Status, 0},
      {{"battery", "2"}, Kind::Status, 2},
      {{"battery", "flags", "0"}, Kind::Flags, 0},
      {{"battery", "flags", "2"}, Kind::Flags, 2},
  };
  for (const Case& c : cases) {
    const auto command = std::get<BatteryCommand>(zoltctl::ParseCommand(c.words));
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.index, c.index);
  }
  // The index ends at 2 and the flags form has no default for it, unlike the plain form, where a
  // missing index means 0. 86401 is one more than the seconds in a day.
  const std::vector<std::vector<std::string>> refused = {
      {"battery", "3"}, {"battery", "-1"}, {"battery", "flags"}, {"battery", "flags", "3"}, {"battery", "1", "2"},
      {"notebook", "advance", "x"}, {"notebook", "advance", "86401"}};
  for (const auto& words : refused) EXPECT_THROW(zoltctl::ParseCommand(words), zoltctl::UsageError) << words[1];
  EXPECT_EQ(std::get<zoltctl::NotebookAdvance>(zoltctl::ParseCommand({"notebook", "advance", "90"})).seconds, 90);
}

TEST(BatteryCommand, TheReportOfADischargingWornBattery) {
  // The record starts zeroed, so whatever is not put below counts as absent. From offset 32 on,
  // each value sits right behind a word set to 1: 32 goes with the 40 % at 36, and 222 with the
  // identifier at 226.
  std::vector<BYTE> r(309, 0);
  Put(r, 8, 2);
  Put(r, 16, 1);
  Put(r, 20, 0x06);
  Put(r, 32, 1);
  Put(r, 36, 40);
  Put(r, 40, 1);
  Put(r, 44, 12000);
  Put(r, 96, 1);
  Put(r, 100, 30000);
  Put(r, 104, 1);
  Put(r, 108, 48000);
  Put(r, 64, 1);
  Put(r, 68, 11100);
  Put(r, 72, 1);
  Put(r, 76, static_cast<DWORD>(-1081));
  Put(r, 48, 1);
  Put(r, 52, 125);
  Put(r, 222, 1);
  std::memcpy(r.data() + 226, "ZB-4800", 8);
  // The derived figures drop their fractions: 30000 of 48000 mWh is 62.5 %, printed as 62, and
  // 11100 mV times -1081 mA is -11999.1 mW, printed as -11999. The 125 minutes come out as 2 h 05
  // min.
  const std::string report = zoltctl::DescribeBatteryStatus(r, false);
  for (const char* line : {"state:          discharging (powers the notebook)\n", "charge:         40 %\n",
                           "remaining:      12000 mWh\n", "design:         48000 mWh (full charge is 62 % of it)\n",
                           "voltage:        11.100 V\n", "rate:           -1081 mA (-11999 mW)\n",
                           "time left:      2 h 05 min\n", "identifier:     ZB-4800\n",
                           "condition:      0x06 (worn (full charge far below design), replace soon)\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
  }
  EXPECT_EQ(report.find("time to full"), std::string::npos);
  EXPECT_EQ(zoltctl::DescribeBatteryStatus(r, true).find("design:"), std::string::npos);

  // The other fields keep their values, yet -2 at offset 8 alone cuts the report to a single line.
  Put(r, 8, static_cast<DWORD>(-2));
  EXPECT_EQ(zoltctl::DescribeBatteryStatus(r, false), "state:          not read (no battery answered)\n");
}

TEST(BatteryCommand, ARefusedRequestExitsOne) {
  std::ostringstream out;
  const auto refuse = [](ULONG, const std::vector<BYTE>&, size_t) {
    return zoltctl::RequestReply{static_cast<HRESULT>(0x80070057), 0, {}};
  };
  EXPECT_EQ(zoltctl::RunBatteryCommand({Kind::Status, 1}, refuse, out), 1);
  EXPECT_EQ(zoltctl::RunBatteryCommand({Kind::Flags, 1}, refuse, out), 1);
  EXPECT_NE(out.str().find("hr=0x80070057"), std::string::npos);
}

TEST(BatteryCommand, FlagsSendBothRequestsWithTheSelector) {
  std::vector<std::pair<ULONG, BYTE>> sent;
  const auto answer = [&](ULONG code, const std::vector<BYTE>& input, size_t) {
    sent.emplace_back(code, input[0]);
    // Only 0x604C is answered with 1, so the two printed lines would differ from the expected ones
    // if the replies were swapped.
    return zoltctl::RequestReply{0, 4, {static_cast<BYTE>(code == 0x604C ? 1 : 0), 0, 0, 0}};
  };
  std::ostringstream out;
  EXPECT_EQ(zoltctl::RunBatteryCommand({Kind::Flags, 0}, answer, out), 0);
  EXPECT_EQ(sent, (std::vector<std::pair<ULONG, BYTE>>{{0x604C, 0}, {0x6050, 0}}));
  // Selector 0 is printed as battery 1.
  EXPECT_EQ(out.str(), "battery 1\nbuilt in (non-replaceable): yes\nextended flag:              clear\n");
}

}  // namespace
