// Every test starts on a fresh emulated machine.
#include <gtest/gtest.h>

#include "emu/machine.h"

namespace {
class ResetMachineListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { emu::ResetMachine(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetMachineListener);
  return RUN_ALL_TESTS();
}
