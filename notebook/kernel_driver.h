// The maker's kernel power driver, device "\\.\KorrZtDrv": buffered control
// codes of one 4-byte input word and one 4-byte answer word, answered from
// what the machine has (the config) and what was last set (the state).
#pragma once
#include <vector>

#include "power_figures.h"
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kKernelDriverDevice[] = u"KorrZtDrv";

// What the driver's last set requests left behind.
struct KernelDriverState {
  // Bits 0-7 the AC fan/processor mode pair, 8-15 the DC pair (second field x 16
  // + first field), bit 16 turbo off, bit 18 as the caller passed it.
  DWORD fanControlWord = 0x0101;
  bool c4On = false;
  bool firstSwitch = false;
  bool secondSwitch = false;
  bool flashStandbyEnabled = false;
  // The fast-flash-standby parameters, kept for the caller: 16 and 7 bits.
  DWORD flashStandbyParamA = 0x0E10;
  DWORD flashStandbyParamB = 0x0C;
};

struct KernelDriverConfig {
  bool present = true;
  // The fan-control probe: fan control offered, the option that makes the
  // driver report one mode more per nibble, the two mode nibbles, the pairs it
  // accepts, and the second option.
  bool fanControl = true;
  bool fanModeOption = false;
  DWORD fanModesA = 4;
  DWORD fanModesB = 4;
  std::vector<BYTE> acceptedPairs = {0x11, 0x00, 0x10, 0x01};
  bool fanSecondOption = false;
  // The processor-speed flags beside turbo off: turbo present (bit 24), speed
  // state reported (bit 27) and bit 28, which callers carry into the fan word.
  bool turboPresent = true;
  bool speedStateReported = true;
  bool speedFlag28 = false;
  // Which power figures exist: brightness (bits 0, 3), refresh rate (1),
  // optical drive (8), audio (9).
  DWORD powerCapabilities = 0x30B;
  DWORD c4Support = 1;
  DWORD driverFlag = 1;
  bool switchesPresent = true;
  bool smartConnect = true;
  bool flashStandby = true;
  KernelDriverState initial;
  // The figures of codes 0x222544 and 0x222548, offered as powerCapabilities says.
  PowerFiguresConfig powerFigures;
};

// Registers the device (nothing when the driver is not present) and its state
// keys "kernel.*".
void InstallKernelDriver(const KernelDriverConfig& config);

// The state of the driver installed last; the defaults when none is.
KernelDriverState CurrentKernelDriverState();
void SetKernelDriverState(const KernelDriverState& state);

}  // namespace notebook
