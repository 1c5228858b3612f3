// Helpers of the setting-group tests: records filled with a marker byte, so a
// test sees every field a conversion touched, and the scheme values of the
// balanced scheme.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "emu/powrprof.h"
#include "setting_fixture.h"
#include "win_powerpolicy.h"
#include "win_powrprof.h"

namespace group_fixture {

inline constexpr GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
inline constexpr unsigned char kMarker = 0x5A;

template <class Record>
Record Filled() {
  Record record;
  std::memset(&record, kMarker, sizeof(record));
  return record;
}

// Whether the record holds the marker everywhere but in the given byte
// ranges (offset, width).
template <class Record>
bool OnlyTouched(const Record& record, std::initializer_list<std::pair<size_t, size_t>> touched) {
  Record copy = record;
  auto* bytes = reinterpret_cast<unsigned char*>(&copy);
  for (const auto& [offset, width] : touched) std::memset(bytes + offset, kMarker, width);
  const Record pristine = Filled<Record>();
  return std::memcmp(&copy, &pristine, sizeof(Record)) == 0;
}

inline void SetBalanced(emu::powrprof::Line line, const GUID& subgroup, const GUID& setting, DWORD value) {
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, kBalanced, subgroup, setting, value));
}

inline DWORD Balanced(emu::powrprof::Line line, const GUID& subgroup, const GUID& setting) {
  return emu::powrprof::SchemeValue(line, kBalanced, subgroup, setting).value_or(0xDEADBEEF);
}

}  // namespace group_fixture
