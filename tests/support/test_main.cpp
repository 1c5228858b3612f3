// Every test starts on a fresh emulated machine.
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "emu/processes.h"

namespace {
class ResetMachineListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { emu::ResetMachine(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetMachineListener);
  const int status = RUN_ALL_TESTS();
  // A program the last test started (the jump-list refresh) ends before the
  // process does, as zoltctl waits for it too.
  emu::processes::WaitForAllEnded();
  return status;
}
