// The registry's test face and its place in the machine's reset, save and load.
#include <cstdio>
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
    std::unique_lock g(Tree().Lock());
    Tree().Clear();
  }
  KeyHandles::Instance().Clear();
  CallMonitor::Instance().ClearFailures();
  CallMonitor::Instance().ClearLog();
}

constexpr const char* kSaveFile = "registry.reg";

const bool kRegistered = [] {
  emu::RegisterArea(emu::Area{
      "registry", 10, ResetRegistry, [](const std::filesystem::path& dir) { ExportRegFile(dir / kSaveFile); },
      [](const std::filesystem::path& dir) {
        if (!std::filesystem::exists(dir / kSaveFile)) return;
        // Loading has no way to answer; a damaged file must not pass for an empty registry unnoticed.
        ImportResult r = ImportRegFile(dir / kSaveFile);
        if (!r.ok)
          std::fprintf(stderr, "%s line %zu: %s\n", (dir / kSaveFile).string().c_str(), r.line, r.message.c_str());
      }});
  return true;
}();

}  // namespace

bool CreateKey(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::unique_lock g(Tree().Lock());
  bool created = false;
  Tree().Create(*path, nullptr, &created);
  return true;
}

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
  return RawValue{value->type, value->data};
}

bool KeyExists(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::shared_lock g(Tree().Lock());
  return Tree().Find(*path) != nullptr;
}

std::optional<KeyCreationAttributes> CreationAttributes(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return std::nullopt;
  std::shared_lock g(Tree().Lock());
  auto key = Tree().Find(*path);
  if (!key) return std::nullopt;
  return KeyCreationAttributes{key->createdWithAttributes, key->inheritHandle};
}

bool DeleteKeyTree(std::u16string_view keyPath) {
  auto path = ParseFullPath(keyPath);
  if (!path) return false;
  std::unique_lock g(Tree().Lock());
  auto key = Tree().Find(*path);
  if (!key) return false;
  Tree().DeleteTree(*key);
  return true;
}

void FailKey(std::u16string_view keyPath, LONG code) {
  if (auto path = ParseFullPath(keyPath)) CallMonitor::Instance().FailKey(std::move(*path), code);
}

void FailNextCalls(std::string_view function, unsigned count, LONG code, std::optional<std::u16string_view> keyPath) {
  std::optional<KeyPath> path;
  if (keyPath) {
    path = ParseFullPath(*keyPath);
    if (!path) return;
  }
  CallMonitor::Instance().FailNextCalls(std::string(function), count, code, std::move(path));
}

void ClearFailures() { CallMonitor::Instance().ClearFailures(); }

size_t OpenKeyHandleCount() { return KeyHandles::Instance().OpenCount(); }

std::vector<CallRecord> CallLog() { return CallMonitor::Instance().Log(); }

void ClearCallLog() { CallMonitor::Instance().ClearLog(); }

ImportResult ImportRegText(std::u16string_view text) {
  std::vector<RegChange> changes;
  ImportResult result = ParseRegText(text, changes);
  if (!result.ok) return result;
  std::unique_lock g(Tree().Lock());
  ApplyRegChanges(Tree(), changes);
  return result;
}

ImportResult ImportRegFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return ImportResult{false, 0, "cannot open " + file.string()};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto text = DecodeRegFile(bytes);
  if (!text) return ImportResult{false, 0, "neither UTF-16LE with a byte-order mark nor UTF-8: " + file.string()};
  return ImportRegText(*text);
}

std::u16string ExportRegText(std::optional<std::u16string_view> keyPath) {
  std::shared_lock g(Tree().Lock());
  std::vector<const Key*> subtrees;
  if (keyPath) {
    auto path = ParseFullPath(*keyPath);
    std::shared_ptr<Key> key = path ? Tree().Find(*path) : nullptr;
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
  return static_cast<bool>(out);
}

}  // namespace emu::registry
