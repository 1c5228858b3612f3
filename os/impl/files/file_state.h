// What the drive folder cannot hold itself: attributes and the open handles'
// share modes, by entry key.
#pragma once
#include <string>

#include "files/drive_path.h"

namespace emu::files_impl {

// FILE_ATTRIBUTE_* of an existing entry (directory flag included).
DWORD Attributes(const ResolvedPath& p);
void SetAttributes(const ResolvedPath& p, DWORD attributes);
bool IsReadOnly(const ResolvedPath& p);
// The entry moved or went away: its state (and that of anything below it) follows.
void MoveState(const std::u16string& fromKey, const std::u16string& toKey);
void DropState(const std::u16string& key);

// Open handles: an open that conflicts with another handle's share mode fails.
struct OpenMode {
  bool read = false;
  bool write = false;
  bool del = false;
  DWORD share = 0;
};
bool TryRegisterOpen(const std::u16string& key, const OpenMode& mode);
void UnregisterOpen(const std::u16string& key, const OpenMode& mode);
// Whether the entry (or anything below it) has handles that do not share delete.
bool BlocksDelete(const std::u16string& key);

void ClearState();
std::string SaveAttributes();
void LoadAttributes(const std::string& text);

}  // namespace emu::files_impl
