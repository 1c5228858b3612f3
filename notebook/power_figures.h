// The kernel driver's power figures: code 0x222544 answers a 32-byte record
// for a query id (0 and 3 brightness bands, 1 refresh-rate changes, 8 the
// optical drive, 9 audio), code 0x222548 switches the optical drives on. A
// query the driver's capability flags lack is refused.
#pragma once
#include <array>
#include <span>

#include "emu/devices.h"
#include "win_types.h"

namespace notebook {

struct PowerFiguresConfig {
  // Bit 7 set: every figure byte counts 100 units, else 10.
  BYTE unit = 0x00;
  std::array<BYTE, 16> brightness16 = {2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9};
  std::array<BYTE, 20> brightness20 = {1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 8};
  // From rate code 2 to 1, 4 to 2, 4 to 1.
  std::array<BYTE, 3> refreshRate = {3, 2, 5};
  bool opticalDriveControllable = true;
  // An optical drive of kind 1 (one format), 2 (both), 4 (writer).
  std::array<BYTE, 3> opticalDrive = {8, 10, 15};
  BYTE audio = 4;
};

bool IsPowerFigureCode(DWORD code);
emu::devices::ControlAnswer AnswerPowerFigures(const PowerFiguresConfig& config, DWORD capabilities, DWORD code,
                                               std::span<const BYTE> input, std::span<BYTE> output);

}  // namespace notebook
