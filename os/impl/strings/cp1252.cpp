#include "strings/cp1252.h"

namespace emu::strings {
namespace {

// The row where Windows-1252 departs from Latin-1. The five bytes it leaves
// unassigned (81, 8D, 8F, 90, 9D) map to the code points of the same value.
constexpr WCHAR kRow80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

WCHAR Cp1252ToUnit(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kRow80[byte - 0x80];
  return byte;
}

int UnitToCp1252(WCHAR unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (int i = 0; i < 32; ++i)
    if (kRow80[i] == unit) return 0x80 + i;
  return -1;
}

}  // namespace emu::strings
