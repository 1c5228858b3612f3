// The "key = value" lines of the notebook's text files.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace notebook {

std::string TrimBlanks(const std::string& s);

// The key and value of one line; nothing for a blank line or a comment (#).
// Throws std::runtime_error naming the line when it has no '='.
std::optional<std::pair<std::string, std::string>> ParseKeyValueLine(const std::string& line);

// A number of at most max, in decimal or in hex after 0x. Nothing for a sign,
// blanks, other characters or a value past max: an unsigned value never wraps.
std::optional<unsigned long long> ParseUnsigned(const std::string& text, unsigned long long max);

}  // namespace notebook
