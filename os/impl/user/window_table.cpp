#include "user/window_table.h"

#include <cstring>
#include <map>

#include "emu/machine.h"
#include "win_string.h"

namespace emu::user {
namespace {

constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr UINT kLastRegisteredMessage = 0xFFFF;

struct Table {
  std::mutex lock;
  // In registration order, so that a lookup finds the oldest matching window first.
  std::map<UINT_PTR, Window> windows;
  // Window handles are never reused within a run, so a stale one stays invalid.
  UINT_PTR next = 1;
  std::vector<PostedMessage> posted;
  std::map<std::u16string, UINT> messages;  // by upper-cased name
};

Table& table() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Table& t = *new Table;
  return t;
}

void reset() {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.windows.clear();
  t.posted.clear();
  t.messages.clear();
}

struct Registrar {
  Registrar() { RegisterArea({"windows", 40, reset, nullptr, nullptr}); }
} registrar;

}  // namespace

bool WithWindow(HWND window, const std::function<void(Window&)>& f) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.windows.find(reinterpret_cast<UINT_PTR>(window));
  if (it == t.windows.end()) return false;
  f(it->second);
  return true;
}

HWND FindWindow(std::u16string_view className, bool anyClass, std::u16string_view title, bool anyTitle) {
  auto& t = table();
  std::lock_guard g(t.lock);
  for (auto& [value, w] : t.windows)
    if ((anyClass || EqualsNoCase(w.definition.className, className)) && (anyTitle || EqualsNoCase(w.definition.title, title)))
      return reinterpret_cast<HWND>(value);
  return nullptr;
}

void LogPosted(const PostedMessage& message) {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.posted.push_back(message);
}

UINT RegisterMessage(std::u16string_view name) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto [it, added] = t.messages.try_emplace(ToUpper(name), 0);
  if (added) {
    UINT number = kFirstRegisteredMessage + static_cast<UINT>(t.messages.size() - 1);
    if (number > kLastRegisteredMessage) {
      t.messages.erase(it);
      return 0;
    }
    it->second = number;
  }
  return it->second;
}

HWND RegisterWindow(WindowSpec definition) {
  auto& t = table();
  std::lock_guard g(t.lock);
  // Even values from 0x10010 up, as window handles look on Windows.
  UINT_PTR value = 0x10010 + 2 * t.next++;
  Window w{std::move(definition), {}};
  w.extra.assign(w.definition.extraBytes, 0);
  t.windows.emplace(value, std::move(w));
  return reinterpret_cast<HWND>(value);
}

void RemoveWindow(HWND window) {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.windows.erase(reinterpret_cast<UINT_PTR>(window));
}

bool SetExtraBytes(HWND window, size_t offset, std::span<const BYTE> bytes) {
  bool fits = false;
  WithWindow(window, [&](Window& w) {
    fits = offset <= w.extra.size() && bytes.size() <= w.extra.size() - offset;
    if (fits && !bytes.empty()) std::memcpy(w.extra.data() + offset, bytes.data(), bytes.size());
  });
  return fits;
}

bool SetExtraDword(HWND window, size_t offset, DWORD value) {
  BYTE bytes[4];
  std::memcpy(bytes, &value, sizeof(bytes));
  return SetExtraBytes(window, offset, bytes);
}

std::vector<BYTE> ExtraBytes(HWND window) {
  std::vector<BYTE> bytes;
  WithWindow(window, [&](Window& w) { bytes = w.extra; });
  return bytes;
}

std::vector<PostedMessage> PostedMessages() {
  auto& t = table();
  std::lock_guard g(t.lock);
  return t.posted;
}

void ClearPostedMessages() {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.posted.clear();
}

}  // namespace emu::user
