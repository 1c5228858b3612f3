/*
 * Checks a power request and answers it from the config, keeping no state of its own; whether
 * drives are present is read and changed through the optical drive functions. Callers pick out the
 * codes with IsPowerFigureCode first, because AnswerPowerFigures treats whatever is not the
 * power-on code as a figures query.
 */
#include "power_figures.h"

#include <algorithm>
#include <cstring>

#include "optical_drives.h"
#include "windows.h"

namespace notebook {
namespace {

constexpr DWORD kPowerFigures = 0x222544;
constexpr DWORD kOpticalDrivePowerOn = 0x222548;
constexpr size_t kRecordSize = 32;

// The capability bit each query needs.
bool Offered(DWORD capabilities, DWORD query) {
  // A query's id is also its bit number: query 3 needs 0x08, query 8 needs 0x100. Listing the ids
  // keeps the shift below 32 for arbitrary input.
  switch (query) {
    case 0:
    case 1:
    case 3:
    case 8:
    case 9:
      return (capabilities & (1u << query)) != 0;
    default:
      return false;
  }
}

// The bytes must fit the record; the longest, 20 bytes placed at 1, end at byte 20 of 32.
template <size_t N>
void Put(std::span<BYTE> record, size_t at, const std::array<BYTE, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

bool IsPowerFigureCode(DWORD code) { return code == kPowerFigures || code == kOpticalDrivePowerOn; }

emu::devices::ControlAnswer AnswerPowerFigures(const PowerFiguresConfig& config, DWORD capabilities, DWORD code,
                                               std::span<const BYTE> input, std::span<BYTE> output) {
  if (code == kOpticalDrivePowerOn) {
    DWORD words[2] = {};
    if (input.size() != sizeof(words)) return {ERROR_INVALID_PARAMETER, 0};
    std::memcpy(words, input.data(), sizeof(words));
    if (words[0] != 8 || words[1] != 1) return {ERROR_INVALID_PARAMETER, 0};
    if (output.size() < sizeof(DWORD)) return {ERROR_INSUFFICIENT_BUFFER, 0};
    if (!Offered(capabilities, 8) || !config.opticalDriveControllable) return {ERROR_NOT_SUPPORTED, 0};
    SetOpticalDrivesPowered(true);
    return {ERROR_SUCCESS, sizeof(DWORD)};
  }
  DWORD query = 0;
  if (input.size() != sizeof(query)) return {ERROR_INVALID_PARAMETER, 0};
  std::memcpy(&query, input.data(), sizeof(query));
  // Sizes are checked before capabilities, so a short buffer is reported even for a query that is
  // not offered.
  if (output.size() < kRecordSize) return {ERROR_INSUFFICIENT_BUFFER, 0};
  if (!Offered(capabilities, query)) return {ERROR_NOT_SUPPORTED, 0};
  std::span<BYTE> record = output.first(kRecordSize);
  record[0] = config.unit;
  switch (query) {
    case 0:
      Put(record, 1, config.brightness16);
      break;
    case 3:
      Put(record, 1, config.brightness20);
      break;
    case 1:
      Put(record, 1, config.refreshRate);
      break;
    case 8:
      // Bit 0 says a drive is present and bit 2 that its power can be switched: 5 for both, 4 for
      // a controllable drive that is off.
      record[1] = static_cast<BYTE>((OpticalDrivesPowered() ? 1 : 0) | (config.opticalDriveControllable ? 4 : 0));
      Put(record, 2, config.opticalDrive);
      break;
    case 9:
      record[2] = config.audio;
      break;
  }
  return {ERROR_SUCCESS, kRecordSize};
}

}  // namespace notebook
