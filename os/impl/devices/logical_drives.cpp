#include <map>
#include <mutex>

#include "emu/devices.h"
#include "emu/machine.h"
#include "win_drives.h"

namespace emu::devices {
namespace {

struct Drives {
  std::mutex lock;
  std::map<char16_t, unsigned> byLetter{{u'C', DRIVE_FIXED}};
};

Drives& drives() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Drives& d = *new Drives;
  return d;
}

const bool kRegistered = [] {
  RegisterArea({.name = "logical-drives", .rank = 40, .reset = [] {
                  Drives& d = drives();
                  std::lock_guard guard(d.lock);
                  d.byLetter = {{u'C', DRIVE_FIXED}};
                }});
  return true;
}();

char16_t Upper(char16_t letter) { return letter >= u'a' && letter <= u'z' ? letter - u'a' + u'A' : letter; }

}  // namespace

void SetLogicalDrive(char16_t letter, unsigned type) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  if (Upper(letter) != u'C') d.byLetter[Upper(letter)] = type;
}

void RemoveLogicalDrive(char16_t letter) {
  Drives& d = drives();
  std::lock_guard guard(d.lock);
  if (Upper(letter) != u'C') d.byLetter.erase(Upper(letter));
}

}  // namespace emu::devices

DWORD GetLogicalDriveStringsW(DWORD nBufferLength, LPWSTR lpBuffer) {
  auto& d = emu::devices::drives();
  std::lock_guard guard(d.lock);
  std::u16string all;
  for (const auto& [letter, type] : d.byLetter) {
    all += letter;
    all += u":\\";
    all += u'\0';
  }
  const DWORD needed = static_cast<DWORD>(all.size() + 1);
  if (lpBuffer == nullptr || nBufferLength < needed) return needed;
  std::copy(all.begin(), all.end(), lpBuffer);
  lpBuffer[all.size()] = u'\0';
  return static_cast<DWORD>(all.size());
}

UINT GetDriveTypeW(LPCWSTR lpRootPathName) {
  if (lpRootPathName == nullptr || lpRootPathName[0] == u'\0' || lpRootPathName[1] != u':') return DRIVE_NO_ROOT_DIR;
  const char16_t rest = lpRootPathName[2];
  if (rest != u'\0' && !(rest == u'\\' && lpRootPathName[3] == u'\0')) return DRIVE_NO_ROOT_DIR;
  auto& d = emu::devices::drives();
  std::lock_guard guard(d.lock);
  auto it = d.byLetter.find(emu::devices::Upper(lpRootPathName[0]));
  return it == d.byLetter.end() ? DRIVE_NO_ROOT_DIR : it->second;
}
