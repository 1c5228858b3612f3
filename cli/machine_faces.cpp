/*
 * Wraps the emulated registry's file import and export and the trace settings, turning failed file
 * results into exceptions whose messages name the file.
 */
#include "machine_faces.h"

#include <stdexcept>

#include "emu/registry.h"
#include "emu/trace.h"
#include "win_string.h"

namespace zoltctl {

void ImportRegFile(const std::filesystem::path& file) {
  const auto result = emu::registry::ImportRegFile(file);
  if (result.ok) return;
  std::string where = file.string();
  if (result.line != 0) where += ":" + std::to_string(result.line);
  throw std::runtime_error("reg import: " + where + ": " + result.message);
}

void ExportRegFile(const std::filesystem::path& file, const std::string& key) {
  const std::u16string keyPath = FromUtf8(key);
  // An empty key selects the overload that takes no key path and writes the whole registry.
  const bool written = key.empty() ? emu::registry::ExportRegFile(file)
                                   : emu::registry::ExportRegFile(file, std::u16string_view(keyPath));
  if (!written) throw std::runtime_error("reg export: cannot write " + file.string());
}

void EchoTrace(const std::string& level) {
  // {75DD0F71-A0B4-4685-BFE5-84BAFAC88245}: the driver's trace provider.
  constexpr GUID kDriverTrace{0x75DD0F71, 0xA0B4, 0x4685, {0xBF, 0xE5, 0x84, 0xBA, 0xFA, 0xC8, 0x82, 0x45}};
  // Any text other than the first three names ends up as verbose, so a misspelt level is not
  // noticed here.
  const UCHAR value = level == "error"     ? TRACE_LEVEL_ERROR
                      : level == "warning" ? TRACE_LEVEL_WARNING
                      : level == "info"    ? TRACE_LEVEL_INFORMATION
                                           : TRACE_LEVEL_VERBOSE;
  // The provider and the echo get the same level, so what is enabled is also what is echoed.
  emu::trace::EnableProvider(kDriverTrace, value);
  emu::trace::SetEcho(value);
}

}  // namespace zoltctl
