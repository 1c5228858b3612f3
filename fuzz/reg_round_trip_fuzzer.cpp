// .reg text: whatever the reader accepts, the writer writes so that the reader
// takes it back as the same registry (import, export, import again, export
// again: the two exports are the same text). Input that starts with the
// UTF-16LE byte-order mark is read as UTF-16LE, other input byte by byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emu/machine.h"
#include "emu/registry.h"

namespace {

std::u16string DecodeInput(const uint8_t* data, size_t size) {
  std::u16string text;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  }
  return text;
}

[[noreturn]] void Finding(const char* what, const std::u16string& first, const std::u16string& second) {
  std::fprintf(stderr, "%s\n--- first export (%zu code units), second export (%zu code units)\n", what, first.size(),
               second.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  emu::ResetMachine();
  if (!emu::registry::ImportRegText(DecodeInput(data, size)).ok) return 0;
  const std::u16string first = emu::registry::ExportRegText();

  emu::ResetMachine();
  const emu::registry::ImportResult again = emu::registry::ImportRegText(first);
  if (!again.ok) {
    std::fprintf(stderr, "export refused at line %zu: %s\n", again.line, again.message.c_str());
    Finding("the reader refuses what the writer wrote", first, {});
  }
  const std::u16string second = emu::registry::ExportRegText();
  if (first != second) Finding("the registry changed on the round trip", first, second);
  return 0;
}
