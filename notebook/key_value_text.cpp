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
  const auto equals = text.find('=');
  if (equals == std::string::npos) throw std::runtime_error("notebook state: expected key = value in line: " + line);
  return std::make_pair(TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1)));
}

}  // namespace notebook
