#include <algorithm>

#include "strings/cp1252.h"
#include "win_format.h"
#include "win_string.h"

namespace format_detail {
namespace {

using Kind = Arg::Kind;

struct Conversion {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
};

class ArgCursor {
 public:
  ArgCursor(const Arg* args, size_t count) : args_(args), count_(count) {}
  const Arg* Next() { return next_ < count_ ? &args_[next_++] : nullptr; }

 private:
  const Arg* args_;
  size_t count_;
  size_t next_ = 0;
};

bool IsInteger(const Arg& a) { return a.kind != Kind::WideText && a.kind != Kind::NarrowText; }

// The value as the signed integer of its size.
std::int64_t SignedValue(const Arg& a) {
  if (a.bytes == 8) return static_cast<std::int64_t>(a.bits);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a.bits));
}

std::uint64_t UnsignedValue(const Arg& a) { return a.bytes == 8 ? a.bits : static_cast<std::uint32_t>(a.bits); }

// A * takes an int; a value out of int's range is no width either.
bool StarValue(const Arg* a, std::int64_t& out) {
  if (a == nullptr || !IsInteger(*a)) return false;
  out = a->kind == Kind::Unsigned ? static_cast<std::int64_t>(UnsignedValue(*a)) : SignedValue(*a);
  return out >= INT32_MIN && out <= INT32_MAX;
}

size_t Capped(std::uint64_t v) { return static_cast<size_t>(std::min<std::uint64_t>(v, kFormatMaxUnits)); }

void Pad(std::u16string& out, size_t n, WCHAR c) { out.append(std::min(n, kFormatMaxUnits), c); }

void PutJustified(std::u16string& out, const Conversion& s, std::u16string_view body) {
  size_t pad = s.width > body.size() ? s.width - body.size() : 0;
  if (!s.left) Pad(out, pad, u' ');
  out.append(body);
  if (s.left) Pad(out, pad, u' ');
}

void PutInteger(std::u16string& out, const Conversion& s, WCHAR conv, const Arg& a) {
  bool negative = false;
  std::uint64_t magnitude;
  if (conv == u'd' || conv == u'i') {
    std::int64_t v = SignedValue(a);
    negative = v < 0;
    magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  } else {
    magnitude = UnsignedValue(a);
  }
  unsigned base = (conv == u'x' || conv == u'X') ? 16 : 10;
  const char16_t* digitSet = conv == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
  std::u16string digits;
  for (std::uint64_t m = magnitude; m != 0; m /= base) digits.insert(digits.begin(), digitSet[m % base]);
  if (s.hasPrecision) {
    if (digits.size() < s.precision) digits.insert(0, s.precision - digits.size(), u'0');
  } else if (digits.empty()) {
    digits = u"0";
  }
  std::u16string prefix;
  if (negative)
    prefix = u"-";
  else if ((conv == u'd' || conv == u'i') && s.plus)
    prefix = u"+";
  else if ((conv == u'd' || conv == u'i') && s.space)
    prefix = u" ";
  if (s.alt && base == 16 && magnitude != 0) prefix += conv == u'X' ? u"0X" : u"0x";
  size_t body = prefix.size() + digits.size();
  if (s.zero && !s.left && !s.hasPrecision && s.width > body) digits.insert(0, s.width - body, u'0');
  PutJustified(out, s, prefix + digits);
}

bool PutChar(std::u16string& out, const Conversion& s, const Arg& a) {
  WCHAR unit;
  if (a.kind == Kind::Char) {
    unit = static_cast<WCHAR>(a.bits);
  } else if (a.kind == Kind::NarrowChar) {
    unit = emu::strings::Cp1252ToUnit(static_cast<unsigned char>(a.bits));
  } else if (IsInteger(a)) {
    std::int64_t v = a.kind == Kind::Unsigned ? static_cast<std::int64_t>(UnsignedValue(a)) : SignedValue(a);
    if (v < 0 || v > 0xFFFF) return false;
    unit = static_cast<WCHAR>(v);
  } else {
    return false;
  }
  PutJustified(out, s, std::u16string_view(&unit, 1));
  return true;
}

bool PutText(std::u16string& out, const Conversion& s, const Arg& a) {
  if (a.kind != Kind::WideText && a.kind != Kind::NarrowText) return false;
  size_t limit = s.hasPrecision ? s.precision : SIZE_MAX;
  std::u16string text;
  if (a.text == nullptr) {
    text = std::u16string(u"(null)").substr(0, limit);
  } else if (a.kind == Kind::WideText) {
    auto p = static_cast<const WCHAR*>(a.text);
    size_t n = a.length == SIZE_MAX ? wcsnlen16(p, limit) : std::min(a.length, limit);
    text.assign(p, std::min(n, kFormatMaxUnits));
  } else {
    auto p = static_cast<const char*>(a.text);
    size_t n = 0;
    size_t max = std::min({a.length, limit, kFormatMaxUnits});
    while (n < max && p[n] != 0) ++n;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i) text.push_back(emu::strings::Cp1252ToUnit(static_cast<unsigned char>(p[i])));
  }
  PutJustified(out, s, text);
  return true;
}

// Reads digits, saturating at the cap so that a hostile number cannot overflow.
size_t ReadNumber(std::u16string_view f, size_t& i) {
  std::uint64_t v = 0;
  while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
    v = std::min<std::uint64_t>(v * 10 + (f[i] - u'0'), kFormatMaxUnits);
    ++i;
  }
  return Capped(v);
}

void SkipLengthPrefix(std::u16string_view f, size_t& i) {
  if (f.substr(i, 3) == u"I64" || f.substr(i, 2) == u"ll")
    i += f[i] == u'I' ? 3 : 2;
  else if (i < f.size() && (f[i] == u'h' || f[i] == u'l'))
    ++i;
}

void ReadFlags(std::u16string_view f, size_t& i, Conversion& s) {
  for (; i < f.size(); ++i) {
    switch (f[i]) {
      case u'-':
        s.left = true;
        break;
      case u'+':
        s.plus = true;
        break;
      case u' ':
        s.space = true;
        break;
      case u'0':
        s.zero = true;
        break;
      case u'#':
        s.alt = true;
        break;
      default:
        return;
    }
  }
}

// Reads what follows the '%' up to the conversion; false when a * found no int.
bool ReadSpec(std::u16string_view f, size_t& i, ArgCursor& cursor, Conversion& s) {
  ReadFlags(f, i, s);
  bool ok = true;
  if (i < f.size() && f[i] == u'*') {
    ++i;
    std::int64_t w = 0;
    ok = StarValue(cursor.Next(), w) && ok;
    if (w < 0) s.left = true;
    s.width = Capped(static_cast<std::uint64_t>(w < 0 ? -w : w));
  } else {
    s.width = ReadNumber(f, i);
  }
  if (i < f.size() && f[i] == u'.') {
    ++i;
    s.hasPrecision = true;
    if (i < f.size() && f[i] == u'*') {
      ++i;
      std::int64_t p = 0;
      ok = StarValue(cursor.Next(), p) && ok;
      // A negative precision counts as none, as in C.
      s.hasPrecision = p >= 0;
      s.precision = p >= 0 ? Capped(static_cast<std::uint64_t>(p)) : 0;
    } else {
      s.precision = ReadNumber(f, i);
    }
  }
  SkipLengthPrefix(f, i);
  return ok;
}

bool TakesArgument(WCHAR conv) { return std::u16string_view(u"diuxXcCsS").find(conv) != std::u16string_view::npos; }

// False when the argument is not of a kind the conversion takes.
bool PutConversion(std::u16string& out, const Conversion& s, WCHAR conv, const Arg& a) {
  if (conv == u'c' || conv == u'C') return PutChar(out, s, a);
  if (conv == u's' || conv == u'S') return PutText(out, s, a);
  if (!IsInteger(a)) return false;
  PutInteger(out, s, conv, a);
  return true;
}

}  // namespace

std::u16string Format(std::u16string_view f, const Arg* args, size_t count) {
  std::u16string out;
  ArgCursor cursor(args, count);
  size_t i = 0;
  while (i < f.size() && out.size() < kFormatMaxUnits) {
    if (f[i] != u'%') {
      out.push_back(f[i++]);
      continue;
    }
    size_t start = i++;
    Conversion s;
    bool ok = ReadSpec(f, i, cursor, s);
    if (i >= f.size()) {
      out.append(f.substr(start));
      break;
    }
    WCHAR conv = f[i++];
    if (conv == u'%') {
      out.push_back(u'%');
      continue;
    }
    const Arg* a = TakesArgument(conv) ? cursor.Next() : nullptr;
    if (!ok || a == nullptr || !PutConversion(out, s, conv, *a)) out.append(f.substr(start, i - start));
  }
  if (out.size() > kFormatMaxUnits) out.resize(kFormatMaxUnits);
  return out;
}

}  // namespace format_detail
