/*
 * Resolves a drive-style path to a Linux one with files_impl::Resolve, then reads, writes or tests
 * the file through the standard library. The text calls are thin layers over the byte calls,
 * converting between UTF-16 and the ANSI code page. Each call resolves its path anew, and no state
 * is kept between calls.
 */
#include "emu/files.h"

#include <fstream>
#include <sstream>

#include "files/drive_path.h"
#include "files/file_state.h"
#include "win_string.h"

namespace emu::files {
namespace {

// Converts in two passes, the first only measuring, so the string has its exact size before it is
// filled. The explicit length keeps embedded NULs and adds no terminator. Empty text returns early
// because the API treats a zero length as an error.
std::string toAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::u16string fromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

}  // namespace

bool PutBytes(std::u16string_view path, std::string_view bytes) {
  const auto p = files_impl::Resolve(path);
  if (p.error || p.isRoot || p.isDirectory) return false;
  std::error_code ec;
  // A failure here is not tested on its own: without the directory the open below fails and the
  // stream state reports it.
  std::filesystem::create_directories(p.linux.parent_path(), ec);
  std::ofstream out(p.linux, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool PutText(std::u16string_view path, std::u16string_view text) { return PutBytes(path, toAnsi(text)); }

std::optional<std::string> ReadBytes(std::u16string_view path) {
  const auto p = files_impl::Resolve(path);
  if (p.error || !p.exists || p.isDirectory) return std::nullopt;
  std::ifstream in(p.linux, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  // An empty file inserts nothing and sets the failbit on data, but str() still returns an empty
  // string, so an empty file stays distinct from a missing one.
  data << in.rdbuf();
  return data.str();
}

std::optional<std::u16string> ReadText(std::u16string_view path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return fromAnsi(*bytes);
}

bool Exists(std::u16string_view path) {
  const auto p = files_impl::Resolve(path);
  return !p.error && (p.exists || p.isRoot);
}

// The file need not exist; only a resolve error gives an empty path.
std::filesystem::path LinuxPath(std::u16string_view path) {
  const auto p = files_impl::Resolve(path);
  return p.error ? std::filesystem::path() : p.linux;
}

}  // namespace emu::files
