#include "registry/reg_text.h"

#include "win_registry.h"

namespace emu::registry_impl {
namespace {

constexpr std::u16string_view kEol = u"\r\n";
// Hex data wraps before a line would pass this width, as the editor wraps it.
constexpr size_t kHexLineWidth = 77;

// A line break in a name is escaped (\r, \n): written as it stands it would
// end the line, and the name could not be read back.
void AppendQuoted(std::u16string& out, std::u16string_view text) {
  out += u'"';
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"' || c == u'\r' || c == u'\n') out += u'\\';
    out += c == u'\r' ? u'r' : c == u'\n' ? u'n' : c;
  }
  out += u'"';
}

// A key path holding a line break is written quoted, with the escapes of a
// value name; a plain key line always starts with the hive's name, never
// with a quote, so the two cannot be confused.
void AppendKeyLine(std::u16string& out, const Key& key) {
  const std::u16string path = KeyTree::PathText(key);
  out += u'[';
  if (path.find_first_of(u"\r\n") == std::u16string::npos)
    out += path;
  else
    AppendQuoted(out, path);
  out += u']';
  out += kEol;
}

void AppendHex(std::u16string& out, unsigned long long value, int minDigits) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string digits;
  while (value || static_cast<int>(digits.size()) < minDigits) {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  }
  out += digits;
}

// The text a REG_SZ holds when "text" writes its bytes back exactly: whole
// characters, one terminating NUL and no other, nothing a line end or a
// lone surrogate would change on the way through a file.
bool AsExactText(const std::vector<BYTE>& data, std::u16string& text) {
  if (data.size() < 2 || data.size() % 2) return false;
  text.clear();
  for (size_t i = 0; i < data.size(); i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  if (text.back() != u'\0') return false;
  text.pop_back();
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\0' || c == u'\r' || c == u'\n') return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

void AppendHexData(std::u16string& out, std::u16string line, const std::vector<BYTE>& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    if (line.size() + 3 > kHexLineWidth) {
      out += line;
      out += u'\\';
      out += kEol;
      line = u"  ";
    }
    AppendHex(line, data[i], 2);
    if (i + 1 < data.size()) line += u',';
  }
  out += line;
  out += kEol;
}

void AppendValue(std::u16string& out, const Value& value) {
  std::u16string line;
  if (value.name.empty())
    line = u"@";
  else
    AppendQuoted(line, value.name);
  line += u'=';
  std::u16string text;
  if (value.type == REG_SZ && AsExactText(value.data, text)) {
    AppendQuoted(line, text);
    out += line;
    out += kEol;
    return;
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    line += u"dword:";
    AppendHex(line, value.data[0] | value.data[1] << 8 | value.data[2] << 16 | static_cast<DWORD>(value.data[3]) << 24,
              8);
    out += line;
    out += kEol;
    return;
  }
  if (value.type == REG_BINARY) {
    line += u"hex:";
  } else {
    line += u"hex(";
    AppendHex(line, value.type, 1);
    line += u"):";
  }
  AppendHexData(out, std::move(line), value.data);
}

void AppendKey(std::u16string& out, const Key& key) {
  if (key.parent || !key.values.empty()) {
    AppendKeyLine(out, key);
    for (const auto& v : key.values) AppendValue(out, v);
    out += kEol;
  }
  for (const auto& sub : key.subKeys) AppendKey(out, *sub);
}

}  // namespace

std::u16string WriteRegText(const std::vector<const Key*>& subtrees) {
  std::u16string out = u"Windows Registry Editor Version 5.00";
  out += kEol;
  out += kEol;
  for (const Key* key : subtrees) AppendKey(out, *key);
  return out;
}

}  // namespace emu::registry_impl
