// zoltctl's command line and shell parser: the first line of the input is a
// command line split into arguments, every later line a shell line. Parsing
// either accepts or answers a usage error; nothing else may escape it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

template <typename Parse>
void ParseOrRefuse(const std::string& line, Parse parse) {
  try {
    parse();
  } catch (const zoltctl::UsageError&) {
  } catch (const std::exception& error) {
    std::fprintf(stderr, "the parser threw for \"%s\": %s\n", line.c_str(), error.what());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  bool first = true;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    if (first) {
      // Arguments arrive one by one, as a shell hands them over: split at blanks only.
      std::vector<std::string> args;
      size_t at = 0;
      while (at < line.size()) {
        const size_t blank = line.find(' ', at);
        const size_t stop = blank == std::string::npos ? line.size() : blank;
        if (stop > at) args.push_back(line.substr(at, stop - at));
        at = stop + 1;
      }
      ParseOrRefuse(line, [&] { zoltctl::ParseArguments(args); });
      first = false;
    } else {
      ParseOrRefuse(line, [&] {
        const std::vector<std::string> words = zoltctl::SplitWords(line);
        if (!words.empty()) zoltctl::ParseCommand(words);
      });
    }
    start = end + 1;
  }
  return 0;
}
