/*
 * Parses state text: one function trims blanks, one splits a line into key and value with its
 * help, and one reads a bounded number. Blank and comment lines and bad numbers give an empty
 * optional; a line without an equals sign throws.
 */
#include "key_value_text.h"

#include <stdexcept>

namespace notebook {

std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::pair<std::string, std::string>> ParseKeyValueLine(const std::string& line) {
  const std::string text = TrimBlanks(line);
  if (text.empty() || text[0] == '#') return std::nullopt;
  // Splits at the first equals sign, so "a = b=c" gives the key "a" and the value "b=c".
  const auto equals = text.find('=');
  if (equals == std::string::npos) throw std::runtime_error("notebook state: expected key = value in line: " + line);
  return std::make_pair(TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1)));
}

std::optional<unsigned long long> ParseUnsigned(const std::string& text, unsigned long long max) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const unsigned base = hex ? 16 : 10;
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return std::nullopt;
  unsigned long long value = 0;
  for (char c : digits) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    // Tests the limit before multiplying, so value cannot overflow. With max 255, the last digit
    // of "256" finds 25 > (255 - 6) / 10 = 24 and is refused. The digit > max test comes first to
    // keep the subtraction from wrapping.
    if (digit > max || value > (max - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

}  // namespace notebook
