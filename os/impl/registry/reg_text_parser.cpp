#include "registry/reg_text.h"

#include <optional>

#include "registry/name_compare.h"
#include "win_registry.h"

namespace emu::registry_impl {
namespace {

using emu::registry::ImportResult;

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimLeft(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view Trim(std::u16string_view s) { return TrimRight(TrimLeft(s)); }

bool StartsWithFolded(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && NamesEqual(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// 1 to maxDigits hex digits and nothing else.
std::optional<DWORD> ParseHexNumber(std::u16string_view s, size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  DWORD value = 0;
  for (char16_t c : s) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<DWORD>(d);
  }
  return value;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class Parser {
 public:
  Parser(std::u16string_view text, std::vector<RegChange>& changes) : lines_(SplitLines(text)), changes_(changes) {}

  ImportResult Run() {
    size_t i = 0;
    while (i < lines_.size() && Trim(lines_[i]).empty()) ++i;
    if (i == lines_.size()) return Error(1, "expected the header line, found an empty file");
    if (Trim(lines_[i]) != kHeader) return Error(i + 1, "expected the header line");
    for (++i; i < lines_.size(); ++i) {
      std::u16string_view line = TrimLeft(lines_[i]);
      if (line.empty() || line.front() == u';') continue;
      ImportResult r;
      if (line.front() == u'[')
        r = KeyLine(i, line);
      else if (line.front() == u'"' || line.front() == u'@')
        r = ValueLine(i, line);
      else
        r = Error(i + 1, "expected a key or a value");
      if (!r.ok) return r;
    }
    return {};
  }

 private:
  static ImportResult Error(size_t line, std::string message) { return ImportResult{false, line, std::move(message)}; }

  ImportResult KeyLine(size_t i, std::u16string_view line) {
    line = TrimRight(line);
    if (line.back() != u']') return Error(i + 1, "a key line must end with ]");
    std::u16string_view name = line.substr(1, line.size() - 2);
    bool remove = !name.empty() && name.front() == u'-';
    if (remove) name.remove_prefix(1);
    std::u16string quoted;
    if (!name.empty() && name.front() == u'"') {
      auto text = Quoted(name);
      if (!text || !name.empty()) return Error(i + 1, "a malformed quoted key name");
      quoted = std::move(*text);
      name = quoted;
    }
    auto path = ParseFullPath(name);
    if (!path) return Error(i + 1, "not a key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
    RegChange change;
    change.kind = remove ? RegChange::Kind::DeleteTree : RegChange::Kind::CreateKey;
    change.key = *path;
    changes_.push_back(std::move(change));
    if (remove)
      current_.reset();
    else
      current_ = std::move(*path);
    return {};
  }

  // A quoted text with \\ and \" escaped, and line breaks as \r and \n;
  // s starts at the opening quote.
  static std::optional<std::u16string> Quoted(std::u16string_view& s) {
    std::u16string text;
    for (size_t i = 1; i < s.size(); ++i) {
      char16_t c = s[i];
      if (c == u'"') {
        s.remove_prefix(i + 1);
        return text;
      }
      if (c == u'\\') {
        if (i + 1 == s.size()) return std::nullopt;
        c = s[++i];
        if (c == u'r')
          c = u'\r';
        else if (c == u'n')
          c = u'\n';
        else if (c != u'\\' && c != u'"')
          return std::nullopt;
      }
      text += c;
    }
    return std::nullopt;
  }

  ImportResult ValueLine(size_t& i, std::u16string_view line) {
    const size_t lineNumber = i + 1;
    if (!current_) return Error(lineNumber, "a value outside a key");
    RegChange change;
    change.key = *current_;
    if (line.front() == u'@') {
      line.remove_prefix(1);
    } else {
      auto name = Quoted(line);
      if (!name) return Error(lineNumber, "a malformed value name");
      change.valueName = std::move(*name);
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != u'=') return Error(lineNumber, "expected = after the value name");
    line = TrimLeft(line.substr(1));
    change.kind = RegChange::Kind::SetValue;
    if (!line.empty() && line.front() == u'-') {
      if (!Trim(line.substr(1)).empty()) return Error(lineNumber, "unexpected text after =-");
      change.kind = RegChange::Kind::DeleteValue;
    } else if (!line.empty() && line.front() == u'"') {
      auto text = Quoted(line);
      if (!text || !Trim(line).empty()) return Error(lineNumber, "a malformed text value");
      change.type = REG_SZ;
      for (char16_t c : *text) {
        change.data.push_back(static_cast<BYTE>(c & 0xFF));
        change.data.push_back(static_cast<BYTE>(c >> 8));
      }
      change.data.insert(change.data.end(), {0, 0});
    } else if (StartsWithFolded(line, u"dword:")) {
      auto value = ParseHexNumber(Trim(line.substr(6)), 8);
      if (!value) return Error(lineNumber, "a dword needs 1 to 8 hex digits");
      change.type = REG_DWORD;
      for (int shift = 0; shift < 32; shift += 8) change.data.push_back(static_cast<BYTE>(*value >> shift));
    } else if (StartsWithFolded(line, u"hex")) {
      if (auto r = HexValue(i, line.substr(3), change); !r.ok) return r;
    } else {
      return Error(lineNumber, "an unknown kind of value");
    }
    changes_.push_back(std::move(change));
    return {};
  }

  // s follows "hex": either ":" or "(N):", then bytes, continued on the next
  // line after a trailing backslash.
  ImportResult HexValue(size_t& i, std::u16string_view s, RegChange& change) {
    const size_t lineNumber = i + 1;
    change.type = REG_BINARY;
    if (!s.empty() && s.front() == u'(') {
      size_t close = s.find(u')');
      auto type = close == std::u16string_view::npos ? std::nullopt : ParseHexNumber(s.substr(1, close - 1), 8);
      if (!type) return Error(lineNumber, "a malformed hex(type)");
      change.type = *type;
      s.remove_prefix(close + 1);
    }
    if (s.empty() || s.front() != u':') return Error(lineNumber, "expected : after hex");
    std::u16string bytes(TrimRight(s.substr(1)));
    while (!bytes.empty() && bytes.back() == u'\\') {
      bytes.pop_back();
      if (++i == lines_.size()) return Error(lineNumber, "the hex data continues past the end");
      bytes += Trim(lines_[i]);
    }
    std::u16string_view rest = Trim(std::u16string_view(bytes));
    while (!rest.empty()) {
      size_t comma = rest.find(u',');
      auto byte = ParseHexNumber(Trim(rest.substr(0, comma)), 2);
      if (!byte) return Error(lineNumber, "malformed hex bytes");
      change.data.push_back(static_cast<BYTE>(*byte));
      if (comma == std::u16string_view::npos) break;
      rest = rest.substr(comma + 1);
      if (Trim(rest).empty()) return Error(lineNumber, "a trailing comma in hex bytes");
    }
    return {};
  }

  std::vector<std::u16string_view> lines_;
  std::vector<RegChange>& changes_;
  std::optional<KeyPath> current_;
};

}  // namespace

ImportResult ParseRegText(std::u16string_view text, std::vector<RegChange>& changes) {
  return Parser(text, changes).Run();
}

void ApplyRegChanges(KeyTree& tree, const std::vector<RegChange>& changes) {
  for (const auto& change : changes) {
    bool created = false;
    switch (change.kind) {
      case RegChange::Kind::DeleteTree:
        if (auto key = tree.Find(change.key)) tree.DeleteTree(*key);
        break;
      case RegChange::Kind::CreateKey:
        tree.Create(change.key, nullptr, &created);
        break;
      case RegChange::Kind::SetValue:
        tree.SetValue(*tree.Create(change.key, nullptr, &created), change.valueName, change.type, change.data);
        break;
      case RegChange::Kind::DeleteValue:
        if (auto key = tree.Find(change.key)) tree.DeleteValue(*key, change.valueName);
        break;
    }
  }
}

}  // namespace emu::registry_impl
