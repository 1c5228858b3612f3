// The registry's test face and its place in the machine's reset, save and load.
#include <algorithm>
#include <stdexcept>
#include <fstream>
#include <iterator>
#include <mutex>

#include "emu/machine.h"
#include "emu/registry.h"
#include "registry/call_monitor.h"
#include "registry/key_handles.h"
#include "registry/key_tree.h"
#include "registry/reg_text.h"
#include "registry/text_encoding.h"

namespace emu::registry {
namespace {

using namespace emu::registry_impl;

KeyTree& Tree() { return KeyTree::Instance(); }

// Writes each unit low byte first, the order registry strings are stored in: "A" gives 41 00, or
// 41 00 00 00 with the terminator.
std::vector<BYTE> Utf16Bytes(std::u16string_view text, bool withTerminator) {
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  if (withTerminator) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

void ResetRegistry() {
  {
    // The tree lock is released before the handle table is cleared, in keeping with the API
    // functions, which do not hold it while using that table.
    std::unique_lock g(Tree().Lock());
    Tree().Clear();
  }
  KeyHandles::Instance().Clear();
  CallMonitor::Instance().ClearFailures();
  CallMonitor::Instance().ClearLog();
}

constexpr const char* kSaveFile = "registry.reg";

ImportResult ReadRegFile(const std::filesystem::path& file, std::u16string& text) {
  // Binary mode keeps the bytes as they are; text mode on Windows would alter line breaks and
  // could damage UTF-16 data.
  std::ifstream in(file, std::ios::binary);
  if (!in) return ImportResult{false, 0, "cannot open the file"};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return ImportResult{false, 0, "cannot read the file"};
  auto decoded = DecodeRegFile(bytes);
  if (!decoded) return ImportResult{false, 0, "neither UTF-16LE with a byte-order mark nor UTF-8"};
  text = std::move(*decoded);
  return {};
}

[[noreturn]] void FailLoad(const std::filesystem::path& file, const ImportResult& r) {
  std::string where = file.string();
  if (r.line != 0) where += " line " + std::to_string(r.line);
  throw std::runtime_error(where + ": " + r.message);
}

void SaveRegistry(const std::filesystem::path& dir) {
  if (!ExportRegFile(dir / kSaveFile)) throw std::runtime_error("cannot write " + (dir / kSaveFile).string());
}

// A machine without a registry file has an empty registry. A file that is
// there is the machine's data: one that cannot be read whole is an error,
// never an empty or partial registry.
void LoadRegistry(const std::filesystem::path& dir) {
  const auto file = dir / kSaveFile;
  std::error_code error;
  // Only a definite "not there" counts as an empty registry. If the check itself fails, control
  // goes on to ReadRegFile, so a file that cannot be reached is not taken for a missing one.
  if (!std::filesystem::exists(file, error) && !error) return;
  std::u16string text;
  if (ImportResult r = ReadRegFile(file, text); !r.ok) FailLoad(file, r);
  // Every line the writer makes ends with a line break; a file that ends
  // inside a line was cut short, and its last value may be cut with it.
  if (!text.empty() && text.back() != u'\n') {
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
    FailLoad(file, ImportResult{false, lines, "the file ends inside a line (cut short?)"});
  }
  if (ImportResult r = ImportRegText(text); !r.ok) FailLoad(file, r);
}

// Initializing this constant registers the area during static initialization, so no other code has
// to call a setup function. The value itself carries no information.
const bool kRegistered = [] {
  emu::RegisterArea(emu::Area{"registry", 10, ResetRegistry, SaveRegistry, LoadRegistry});
  return true;
}();

}  // namespace

// True means the path is valid and the key now exists, whether or not it was there before. The key
// is created without security attributes.
bool CreateKey(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::unique_lock g(Tree().Lock());
  bool created = false;
  Tree().Create(*path, nullptr, &created);
  return true;
}

// Creates the key if needed and stores the bytes as given. Unlike RegSetValueExW it adds no
// terminator to a REG_SZ, so a test can set up an unterminated string. It needs no handle or
// access right, and no injected failure applies.
bool SetValue(std::u16string_view keyPath, std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::unique_lock g(Tree().Lock());
  bool created = false;
  Tree().SetValue(*Tree().Create(*path, nullptr, &created), valueName, type, std::move(data));
  return true;
}

bool SetDword(std::u16string_view keyPath, std::u16string_view valueName, DWORD value) {
  std::vector<BYTE> bytes;
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12, the order in which the .reg writer
  // puts a dword together again.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
  return SetValue(keyPath, valueName, 4 /* REG_DWORD */, std::move(bytes));
}

bool SetString(std::u16string_view keyPath, std::u16string_view valueName, std::u16string_view text,
               bool withTerminator, DWORD type) {
  return SetValue(keyPath, valueName, type, Utf16Bytes(text, withTerminator));
}

std::optional<RawValue> GetValue(std::u16string_view keyPath, std::u16string_view valueName) {
  auto path = ParseFullPath(keyPath);
  if (!path) return std::nullopt;
  std::shared_lock g(Tree().Lock());
  auto key = Tree().Find(*path);
  const Value* value = key ? key->FindValue(valueName) : nullptr;
  if (!value) return std::nullopt;
  // The data is copied while the lock is held, so the result stays valid after the value changes
  // or goes away.
  return RawValue{value->type, value->data};
}

bool KeyExists(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::shared_lock g(Tree().Lock());
  return Tree().Find(*path) != nullptr;
}

// Nullopt covers both a malformed path and a missing key; the two flags are read under the lock.
std::optional<KeyCreationAttributes> CreationAttributes(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return std::nullopt;
  std::shared_lock g(Tree().Lock());
  auto key = Tree().Find(*path);
  if (!key) return std::nullopt;
  return KeyCreationAttributes{key->createdWithAttributes, key->inheritHandle};
}

// Removes the key together with its subkeys, where the Win32 delete functions refuse a key that
// has them. False means a malformed path or no such key.
bool DeleteKeyTree(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::unique_lock g(Tree().Lock());
  auto key = Tree().Find(*path);
  if (!key) return false;
  Tree().DeleteTree(*key);
  return true;
}

// The key is not looked up, so a failure can be set for one that does not exist yet. A path that
// does not parse is ignored without notice.
void FailKey(std::u16string_view keyPath, LONG code) {
  if (auto path = ParseFullPath(keyPath)) CallMonitor::Instance().FailKey(std::move(*path), code);
}

void FailNextCalls(std::string_view function, unsigned count, LONG code, std::optional<std::u16string_view> keyPath) {
  std::optional<KeyPath> path;
  if (keyPath) {
    path = ParseFullPath(*keyPath);
    // A malformed path drops the whole request. Going on would pass an empty path, the same as
    // when the caller named no key.
    if (!path) return;
  }
  CallMonitor::Instance().FailNextCalls(std::string(function), count, code, std::move(path));
}

void ClearFailures() { CallMonitor::Instance().ClearFailures(); }

size_t OpenKeyHandleCount() { return KeyHandles::Instance().OpenCount(); }

std::vector<CallRecord> CallLog() { return CallMonitor::Instance().Log(); }

void ClearCallLog() { CallMonitor::Instance().ClearLog(); }

// Parses the whole text before touching the tree, so a syntax error changes nothing. The changes
// are then applied under one exclusive lock, and readers never see a half-applied import.
ImportResult ImportRegText(std::u16string_view text) {
  std::vector<RegChange> changes;
  ImportResult result = ParseRegText(text, changes);
  if (!result.ok) return result;
  std::unique_lock g(Tree().Lock());
  ApplyRegChanges(Tree(), changes);
  return result;
}

ImportResult ImportRegFile(const std::filesystem::path& file) {
  std::u16string text;
  if (ImportResult r = ReadRegFile(file, text); !r.ok) return r;
  return ImportRegText(text);
}

std::u16string ExportRegText(std::optional<std::u16string_view> keyPath) {
  // The writer follows raw pointers into the tree, so the lock is held until the text is complete.
  std::shared_lock g(Tree().Lock());
  std::vector<const Key*> subtrees;
  if (keyPath) {
    auto path = ParseFullPath(*keyPath);
    std::shared_ptr<Key> key = path ? Tree().Find(*path) : nullptr;
    // The local shared_ptr ends with this block, but the tree still owns the key while the lock is
    // held. An unknown or malformed path adds nothing, and the export is then just the header.
    if (key) subtrees.push_back(key.get());
  } else {
    subtrees = {Tree().Root(Hive::LocalMachine).get(), Tree().Root(Hive::CurrentUser).get()};
  }
  return WriteRegText(subtrees);
}

bool ExportRegFile(const std::filesystem::path& file, std::optional<std::u16string_view> keyPath) {
  std::string bytes = EncodeUtf16LeWithBom(ExportRegText(keyPath));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last bytes, so a late write error is seen by fail() below. A file that
  // could not be opened also ends up there as false.
  out.close();
  return !out.fail();
}

}  // namespace emu::registry
