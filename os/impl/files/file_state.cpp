/*
 * Keeps, in memory, the attributes of drive entries and the share modes of open files, both by
 * entry key and behind one lock. Opening registers a mode if it agrees with those already there,
 * and closing takes it out again. Moves and removals carry or drop attributes for a whole subtree.
 * The attributes can be written to text and read back.
 */
#include "files/file_state.h"

#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "win_file.h"
#include "win_string.h"

namespace emu::files_impl {
namespace {

struct State {
  std::mutex lock;
  std::map<std::u16string, DWORD> attributes;
  // A multimap, because one file can be open several times at once.
  std::multimap<std::u16string, OpenMode> open;
};

State& state() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static State& s = *new State;
  return s;
}

// The separator check keeps siblings apart: "DIR/A" is below "DIR", but "DIR2" is not.
bool below(const std::u16string& key, const std::u16string& parent) {
  return key == parent || (key.size() > parent.size() && key.compare(0, parent.size(), parent) == 0 &&
                           key[parent.size()] == u'/');
}

// The directory flag is left out because it comes from the disk, and FILE_ATTRIBUTE_NORMAL because
// it stands for no bits at all.
constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

DWORD Attributes(const ResolvedPath& p) {
  auto& s = state();
  std::lock_guard g(s.lock);
  auto it = s.attributes.find(EntryKey(p));
  // A file without a record counts as archive; one whose record is 0 reports
  // FILE_ATTRIBUTE_NORMAL.
  DWORD a = it != s.attributes.end() ? it->second : (p.isDirectory ? 0 : FILE_ATTRIBUTE_ARCHIVE);
  if (p.isDirectory) a |= FILE_ATTRIBUTE_DIRECTORY;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

void SetAttributes(const ResolvedPath& p, DWORD attributes) {
  auto& s = state();
  std::lock_guard g(s.lock);
  s.attributes[EntryKey(p)] = attributes & kKept;
}

// Takes the lock through Attributes, so it must not be called with the lock held.
bool IsReadOnly(const ResolvedPath& p) { return (Attributes(p) & FILE_ATTRIBUTE_READONLY) != 0; }

void MoveState(const std::u16string& fromKey, const std::u16string& toKey) {
  auto& s = state();
  std::lock_guard g(s.lock);
  // New keys are inserted only after the scan, which could otherwise meet them again. Moving "DIR"
  // to "NEW" turns "DIR/A" into "NEW/A".
  std::vector<std::pair<std::u16string, DWORD>> moved;
  for (auto it = s.attributes.begin(); it != s.attributes.end();) {
    if (below(it->first, fromKey)) {
      moved.emplace_back(toKey + it->first.substr(fromKey.size()), it->second);
      it = s.attributes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [k, v] : moved) s.attributes[k] = v;
}

void DropState(const std::u16string& key) {
  auto& s = state();
  std::lock_guard g(s.lock);
  for (auto it = s.attributes.begin(); it != s.attributes.end();)
    it = below(it->first, key) ? s.attributes.erase(it) : std::next(it);
}

bool TryRegisterOpen(const std::u16string& key, const OpenMode& mode) {
  auto& s = state();
  std::lock_guard g(s.lock);
  auto [first, last] = s.open.equal_range(key);
  // Sharing must hold both ways: each side's access has to be allowed by the other's share mode. A
  // holder that shares only reading blocks a new writer, whatever the writer shares. Checking and
  // adding under one lock keeps two conflicting opens from both passing.
  for (auto it = first; it != last; ++it) {
    const OpenMode& o = it->second;
    if ((mode.read && !(o.share & FILE_SHARE_READ)) || (mode.write && !(o.share & FILE_SHARE_WRITE)) ||
        (mode.del && !(o.share & FILE_SHARE_DELETE)) || (o.read && !(mode.share & FILE_SHARE_READ)) ||
        (o.write && !(mode.share & FILE_SHARE_WRITE)) || (o.del && !(mode.share & FILE_SHARE_DELETE)))
      return false;
  }
  s.open.emplace(key, mode);
  return true;
}

void UnregisterOpen(const std::u16string& key, const OpenMode& mode) {
  auto& s = state();
  std::lock_guard g(s.lock);
  auto [first, last] = s.open.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (it->second.read == mode.read && it->second.write == mode.write && it->second.share == mode.share &&
        it->second.del == mode.del) {
      // Removes a single entry; handles with equal modes are interchangeable.
      s.open.erase(it);
      return;
    }
}

bool BlocksDelete(const std::u16string& key) {
  auto& s = state();
  std::lock_guard g(s.lock);
  // Scans every open file, since those below a folder have keys of their own.
  for (const auto& [k, o] : s.open)
    if (below(k, key) && !(o.share & FILE_SHARE_DELETE)) return true;
  return false;
}

void ClearState() {
  auto& s = state();
  std::lock_guard g(s.lock);
  s.attributes.clear();
  s.open.clear();
}

std::string SaveAttributes() {
  auto& s = state();
  std::lock_guard g(s.lock);
  std::ostringstream out;
  // A read-only archive file gives a line such as "33 DIR/A.TXT".
  for (const auto& [k, v] : s.attributes) out << v << ' ' << ToUtf8(k) << '\n';
  return out.str();
}

// Adds to the attributes already held, replacing those with the same key. The key is read to the
// end of the line, so names may contain blanks.
void LoadAttributes(const std::string& text) {
  auto& s = state();
  std::lock_guard g(s.lock);
  std::istringstream in(text);
  DWORD v = 0;
  std::string key;
  while (in >> v && std::getline(in >> std::ws, key)) s.attributes[FromUtf8(key)] = v & kKept;
}

}  // namespace emu::files_impl
