// A record of the firmware-interface library: a fixed number of bytes whose
// fields are little-endian at fixed offsets, packed or not. Fields are read and
// written by offset, so a record never depends on this compiler's alignment,
// and an offset outside the record does not compile.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "windows.h"

template <size_t Size>
class FirmwareRecord {
 public:
  static constexpr size_t kSize = Size;

  BYTE* Data() { return m_bytes.data(); }
  const BYTE* Data() const { return m_bytes.data(); }
  void Clear() { m_bytes.fill(0); }

  template <size_t Offset>
  BYTE Byte() const {
    static_assert(Offset + 1 <= Size);
    return m_bytes[Offset];
  }
  template <size_t Offset>
  WORD Word() const {
    return Read<WORD, Offset>();
  }
  template <size_t Offset>
  DWORD Dword() const {
    return Read<DWORD, Offset>();
  }
  template <size_t Offset>
  void SetWord(WORD value) {
    Write<Offset>(value);
  }
  template <size_t Offset>
  void SetDword(DWORD value) {
    Write<Offset>(value);
  }

 private:
  static_assert(std::endian::native == std::endian::little, "the records are little-endian");

  template <class T, size_t Offset>
  T Read() const {
    static_assert(Offset + sizeof(T) <= Size);
    T value;
    std::memcpy(&value, m_bytes.data() + Offset, sizeof(T));
    return value;
  }
  template <size_t Offset, class T>
  void Write(T value) {
    static_assert(Offset + sizeof(T) <= Size);
    std::memcpy(m_bytes.data() + Offset, &value, sizeof(T));
  }

  std::array<BYTE, Size> m_bytes{};
};
