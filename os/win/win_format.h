// printf-style formatting into UTF-16 that checks every argument against its
// specifier.
//
// Conversions: %d %i %u %x %X %c %C %s %S %%, with the flags - + space 0 #, a
// width and a precision (either may be *, taken from an integer argument), and
// the length prefixes h, l, ll and I64, which are accepted and ignored: the
// argument's own type decides its size, as C's promotions would (types narrower
// than 32 bits count as 32 bits). %d given an unsigned value reads it as signed
// of the same size, and %u/%x given a negative one as unsigned, as printf does.
//
// Arguments: any integer type except bool; WCHAR; char (a narrow character);
// const WCHAR* (null prints "(null)"), std::u16string(_view), CString and
// anything else with GetString()/GetLength(); const char* (narrow texts are read
// through the ANSI code page). %s and %S print any text, %c and %C any
// character or an integer in 0..0xFFFF; %d %i %u %x %X take integers and
// characters (their code). Other argument types do not compile.
//
// Format texts may come from outside (resources, the registry), so whatever one
// says, formatting never reads an argument that was not passed and never
// crashes:
//  - Specifiers take their arguments in order (a * first). A specifier whose
//    argument is missing, or of a kind it does not take, is written out as it
//    stands in the format; the arguments it did find are used up.
//  - An unknown conversion (%n, %p, %f, ...) and a lone or unfinished % at the
//    end are written out as they stand and take no argument of their own.
//  - Widths and precisions are capped at kFormatMaxUnits, and so is the whole
//    result: FormatText stops there.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "win_types.h"

inline constexpr size_t kFormatMaxUnits = size_t{1} << 20;

namespace format_detail {

struct Arg {
  enum class Kind : std::uint8_t { Signed, Unsigned, Char, NarrowChar, WideText, NarrowText };
  Kind kind = Kind::Signed;
  std::uint8_t bytes = 4;      // an integer's promoted size
  std::uint64_t bits = 0;      // an integer's or character's value, two's complement
  const void* text = nullptr;  // null prints "(null)"
  size_t length = SIZE_MAX;    // SIZE_MAX: up to the NUL
};

std::u16string Format(std::u16string_view format, const Arg* args, size_t count);

template <class T>
concept ClassString = requires(const T& t) {
  { t.GetString() } -> std::convertible_to<const WCHAR*>;
  { t.GetLength() } -> std::convertible_to<int>;
};

template <class>
inline constexpr bool kUnsupported = false;

template <class T>
Arg MakeArg(const T& value) {
  using D = std::remove_cv_t<T>;
  Arg a;
  if constexpr (std::is_array_v<D>) {
    using E = std::remove_cv_t<std::remove_extent_t<D>>;
    static_assert(std::is_same_v<E, WCHAR> || std::is_same_v<E, char>, "format: unsupported array argument");
    a.kind = std::is_same_v<E, WCHAR> ? Arg::Kind::WideText : Arg::Kind::NarrowText;
    a.text = value;
    // The array bounds the read even when it lacks its NUL.
    size_t n = 0;
    while (n < std::extent_v<D> && value[n] != 0) ++n;
    a.length = n;
  } else if constexpr (std::is_same_v<D, WCHAR>) {
    a.kind = Arg::Kind::Char;
    a.bits = value;
  } else if constexpr (std::is_same_v<D, char>) {
    a.kind = Arg::Kind::NarrowChar;
    a.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, wchar_t> || std::is_same_v<D, char8_t> ||
                       std::is_same_v<D, char32_t>) {
    static_assert(kUnsupported<D>, "format: unsupported character or bool argument");
  } else if constexpr (std::is_integral_v<D>) {
    a.kind = std::is_signed_v<D> ? Arg::Kind::Signed : Arg::Kind::Unsigned;
    a.bytes = sizeof(D) < 4 ? 4 : sizeof(D);
    a.bits = std::is_signed_v<D> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                 : static_cast<std::uint64_t>(value);
  } else if constexpr (std::is_same_v<D, const WCHAR*> || std::is_same_v<D, WCHAR*>) {
    a.kind = Arg::Kind::WideText;
    a.text = value;
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    a.kind = Arg::Kind::NarrowText;
    a.text = value;
  } else if constexpr (std::is_same_v<D, std::u16string> || std::is_same_v<D, std::u16string_view>) {
    a.kind = Arg::Kind::WideText;
    a.text = value.data();
    a.length = value.size();
  } else if constexpr (ClassString<D>) {
    a.kind = Arg::Kind::WideText;
    a.text = value.GetString();
    a.length = static_cast<size_t>(value.GetLength());
  } else {
    static_assert(kUnsupported<D>, "format: unsupported argument type");
  }
  return a;
}

}  // namespace format_detail

template <class... Args>
std::u16string FormatText(std::u16string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return format_detail::Format(format, nullptr, 0);
  } else {
    const format_detail::Arg packed[] = {format_detail::MakeArg(args)...};
    return format_detail::Format(format, packed, sizeof...(Args));
  }
}

// Writes the result and its NUL into buffer; answers the units written without
// the NUL, or -1 (and an empty buffer when capacity allows) when it does not fit.
template <class... Args>
int FormatTextTo(WCHAR* buffer, size_t capacity, std::u16string_view format, const Args&... args) {
  if (buffer == nullptr || capacity == 0) return -1;
  std::u16string text = FormatText(format, args...);
  if (text.size() >= capacity) {
    buffer[0] = 0;
    return -1;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}
