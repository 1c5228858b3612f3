// The registry's test face: prime and read keys and values, make calls fail,
// count open key handles, read the log of calls, and move the registry to and
// from .reg text in the registry editor's format.
//
// Paths are full text paths: "HKEY_LOCAL_MACHINE\SOFTWARE\..." or
// "HKEY_CURRENT_USER\...", with HKLM and HKCU accepted as short forms. No view
// redirection applies here: the 32-bit view of HKLM\SOFTWARE is reached as
// "HKLM\SOFTWARE\WOW6432Node\...". Names compare without regard to case.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win_types.h"

namespace emu::registry {

// Priming. Missing keys along the path are created. False for a path outside
// HKLM and HKCU.
bool CreateKey(std::u16string_view keyPath);
bool SetValue(std::u16string_view keyPath, std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
bool SetDword(std::u16string_view keyPath, std::u16string_view valueName, DWORD value);
// The text's UTF-16 bytes, followed by a NUL unless withTerminator is false.
bool SetString(std::u16string_view keyPath, std::u16string_view valueName, std::u16string_view text,
               bool withTerminator = true, DWORD type = 1 /* REG_SZ */);

// Observation.
struct RawValue {
  DWORD type = 0;
  std::vector<BYTE> data;
  bool operator==(const RawValue&) const = default;
};
std::optional<RawValue> GetValue(std::u16string_view keyPath, std::u16string_view valueName);
bool KeyExists(std::u16string_view keyPath);
// Whether RegCreateKeyExW was given security attributes when it made the key, and their bInheritHandle.
struct KeyCreationAttributes {
  bool passed = false;
  BOOL inheritHandle = FALSE;
};
std::optional<KeyCreationAttributes> CreationAttributes(std::u16string_view keyPath);
// Removes the key and everything below it (a hive is emptied); false when it did not exist.
bool DeleteKeyTree(std::u16string_view keyPath);

// Failure injection. A failed key makes every call that reaches it (opening,
// creating, deleting it, or any call on a handle to it, except closing)
// answer the code without doing anything.
void FailKey(std::u16string_view keyPath, LONG code);
// The next `count` calls of a function ("RegOpenKeyExW"), optionally only those
// reaching one key, answer the code without doing anything.
void FailNextCalls(std::string_view function, unsigned count, LONG code,
                   std::optional<std::u16string_view> keyPath = std::nullopt);
void ClearFailures();

// Key handles open now, predefined roots not counted.
size_t OpenKeyHandleCount();

// Every registry call, in order: the function, the full path of the key it
// reached (in the 32-bit view with WOW6432Node in it), the value name, the result.
struct CallRecord {
  std::string function;
  std::u16string keyPath;
  std::u16string valueName;
  LONG result = 0;
};
std::vector<CallRecord> CallLog();
void ClearCallLog();

// .reg text. Import parses everything first and changes nothing when the text
// is malformed; the error names the line.
struct ImportResult {
  bool ok = true;
  size_t line = 0;  // 1-based line of the error; 0 when not about a line
  std::string message;
};
ImportResult ImportRegText(std::u16string_view text);
// A file in UTF-16LE with its byte-order mark, or in UTF-8.
ImportResult ImportRegFile(const std::filesystem::path& file);
// Both hives, or the subtree of one key (header only when it is missing).
std::u16string ExportRegText(std::optional<std::u16string_view> keyPath = std::nullopt);
// UTF-16LE with a byte-order mark and CRLF line ends; false when the file cannot be written.
bool ExportRegFile(const std::filesystem::path& file, std::optional<std::u16string_view> keyPath = std::nullopt);

}  // namespace emu::registry
