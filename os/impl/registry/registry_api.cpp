// The Win32 registry functions over the key tree.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "registry/call_scope.h"
#include "registry/key_handles.h"
#include "registry/key_tree.h"
#include "win_error.h"
#include "win_registry.h"
#include "win_sysinfo.h"

using namespace emu::registry_impl;

namespace {

KeyTree& Tree() { return KeyTree::Instance(); }

// Under the tree lock: a handle to a deleted key still names where it was.
bool Deleted(CallScope& call, const Key& key) {
  if (key.deleted) call.SetKeyText(key.formerPath);
  return key.deleted;
}

// Under the tree lock: names the key in the log and applies injected failures.
LONG EnterKey(CallScope& call, const Key& key) {
  // A deleted key is answered before Injected() is asked, so an injected failure never hides
  // ERROR_KEY_DELETED.
  if (Deleted(call, key)) return ERROR_KEY_DELETED;
  // The path is set first, so a call that fails by injection still carries its key in the log.
  call.SetKey(KeyTree::PathOf(key));
  if (auto failure = call.Injected()) return *failure;
  return ERROR_SUCCESS;
}

// A 32-bit system has a single registry view; the view flags change nothing there.
bool HasTwoViews() {
  SYSTEM_INFO info{};
  // GetNativeSystemInfo reports the machine's own architecture even to a 32-bit process on a
  // 64-bit system, where GetSystemInfo would report the emulated one.
  GetNativeSystemInfo(&info);
  return info.u.s.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL;
}

// Picks the view by precedence: the 32-bit flag wins if both flags are set, then the 64-bit flag,
// and with neither the view of the base handle carries over. So a key opened with KEY_WOW64_32KEY
// passes that view on to keys opened beneath it without a flag.
bool WantsView32(REGSAM desired, bool inherited) {
  if (!HasTwoViews()) return false;
  if (desired & KEY_WOW64_32KEY) return true;
  if (desired & KEY_WOW64_64KEY) return false;
  return inherited;
}

// Under the tree lock: the full path a relative name reaches from a handle,
// named in the log, with injected failures applied.
LONG TargetPath(CallScope& call, const OpenKey& base, LPCWSTR subKey, bool view32, KeyPath& path) {
  if (Deleted(call, *base.key)) return ERROR_KEY_DELETED;
  path = KeyTree::PathOf(*base.key);
  // A null name counts as an empty one, so the target is then the base key itself.
  if (!AppendSubKey(path, subKey ? subKey : u"")) return ERROR_BAD_PATHNAME;
  // Redirection needs the complete path, so it follows the append. The log, the injected failures
  // and the caller's lookup then see the redirected path.
  if (view32) RedirectTo32BitView(path);
  call.SetKey(path);
  if (auto failure = call.Injected()) return *failure;
  return ERROR_SUCCESS;
}

// Tells a handle that does not resolve (ERROR_INVALID_HANDLE) from one that resolves but has no
// key behind it (ERROR_FILE_NOT_FOUND). The out parameter is written on success only. Callers run
// this before taking the tree lock; the functions below keep handle table calls outside that lock.
LONG ResolveBase(HKEY handle, OpenKey& out) {
  auto open = KeyHandles::Instance().Resolve(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!open->key) return ERROR_FILE_NOT_FOUND;
  out = std::move(*open);
  return ERROR_SUCCESS;
}

// A handle for a call on its own key, holding the right the call needs.
LONG CheckHandle(HKEY handle, ACCESS_MASK needed, OpenKey& out) {
  if (LONG r = ResolveBase(handle, out)) return r;
  // Each needed bit must have been granted when the handle was made. A handle with only
  // KEY_QUERY_VALUE (1) fails a KEY_SET_VALUE (2) call: 1 & 2 is 0, not 2.
  return (out.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

bool IsEmpty(LPCWSTR text) { return !text || !*text; }

// Nothing is ever mapped in the first 64 KB of an address space: a pointer
// there is a caller's fault to report, not to follow.
bool Unreachable(const void* p) { return p && reinterpret_cast<UINT_PTR>(p) < 0x10000; }

// A string value always ends with a NUL, whether or not the caller counted one.
void Terminate(DWORD type, std::vector<BYTE>& data) {
  // Other types, REG_EXPAND_SZ and REG_MULTI_SZ among them, keep exactly the bytes given.
  if (type != REG_SZ) return;
  // An odd count ends in half a character, which is completed first.
  if (data.size() % 2) data.push_back(0);
  // Three bytes 41 00 42 have become 41 00 42 00 here and end as 41 00 42 00 00 00. Empty data
  // fails the n >= 2 test and becomes a lone two-byte terminator.
  const size_t n = data.size();
  if (n >= 2 && data[n - 2] == 0 && data[n - 1] == 0) return;
  data.insert(data.end(), {0, 0});
}

// Shared by RegDeleteKeyW and RegDeleteKeyExW, which differ only in the view they ask for. A null
// name is refused, but an empty one is valid and deletes the key behind the handle.
LONG DeleteKey(CallScope& call, HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  // The key is reached relative to the handle, as an open would reach it:
  // the handle's own rights do not matter, even when it is the key that goes.
  OpenKey base;
  if (LONG r = ResolveBase(hKey, base)) return r;
  // One exclusive lock spans the lookup, the test for subkeys and the removal, so no other thread
  // can add a subkey in between.
  std::unique_lock g(Tree().Lock());
  KeyPath path;
  if (LONG r = TargetPath(call, base, lpSubKey, WantsView32(samDesired, base.view32), path)) return r;
  auto key = Tree().Find(path);
  if (!key) return ERROR_FILE_NOT_FOUND;
  // A path without names is a hive's root, which cannot be deleted. Keys with subkeys are refused
  // too, so DeleteTree removes a single leaf here.
  if (path.names.empty() || !key->subKeys.empty()) return ERROR_ACCESS_DENIED;
  Tree().DeleteTree(*key);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  CallScope call("RegOpenKeyExW");
  // The body is a lambda called on the spot, so that each early return inside it passes through
  // call.Done. The other functions below follow the same pattern.
  return call.Done([&]() -> LONG {
    // The out handle is cleared right after this check, so a later failure leaves null and not a
    // stale handle.
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    if (LONG r = ResolveBase(hKey, base)) return r;
    bool view32 = WantsView32(samDesired, base.view32);
    std::shared_ptr<Key> found;
    {
      // The lock ends with this block, before the handle table is used. The shared_ptr keeps the
      // found key alive after that.
      std::shared_lock g(Tree().Lock());
      KeyPath path;
      if (LONG r = TargetPath(call, base, lpSubKey, view32, path)) return r;
      // A predefined handle opened without a subkey name is handed back as it is, with no new
      // table entry. This comes after TargetPath, so injected failures apply to this case as well.
      if (base.predefined && IsEmpty(lpSubKey)) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
      }
      found = Tree().Find(path);
    }
    if (!found) return ERROR_FILE_NOT_FOUND;
    *phkResult = KeyHandles::Instance().Add(std::move(found), MapKeyAccess(samDesired), view32);
    return ERROR_SUCCESS;
  }());
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                     const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition) {
  CallScope call("RegCreateKeyExW");
  return call.Done([&]() -> LONG {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    if (LONG r = ResolveBase(hKey, base)) return r;
    bool view32 = WantsView32(samDesired, base.view32);
    KeyPath path;
    std::shared_ptr<Key> key;
    {
      // The common case, a key that exists, needs only the shared lock. The exclusive lock is
      // taken below when the lookup finds nothing.
      std::shared_lock g(Tree().Lock());
      if (LONG r = TargetPath(call, base, lpSubKey, view32, path)) return r;
      key = Tree().Find(path);
    }
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // As with an open, the rights of the handle the name is relative to play no part.
    if (!key) {
      std::unique_lock g(Tree().Lock());
      // The tree was unlocked between the two locks, so the base key may have been deleted since
      // TargetPath checked it. Without this second check, Create would work from the path of a key
      // that is gone.
      if (base.key->deleted) return ERROR_KEY_DELETED;
      bool created = false;
      key = Tree().Create(path, lpSecurityAttributes, &created);
      // Another thread may have created the key in the gap. Create then reports created as false
      // and the disposition rightly stays REG_OPENED_EXISTING_KEY.
      if (created) disposition = REG_CREATED_NEW_KEY;
    }
    if (lpdwDisposition) *lpdwDisposition = disposition;
    if (base.predefined && IsEmpty(lpSubKey))
      *phkResult = hKey;
    else
      *phkResult = KeyHandles::Instance().Add(std::move(key), MapKeyAccess(samDesired), view32);
    return ERROR_SUCCESS;
  }());
}

// Serves the usual two-step use: a call with null lpData returns the type and size, a second call
// fetches the data. With a 2-byte buffer for a 4-byte value, *lpcbData becomes 4, the result is
// ERROR_MORE_DATA and the buffer is left untouched.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
  CallScope call("RegQueryValueExW");
  call.SetValueName(lpValueName);
  return call.Done([&]() -> LONG {
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    // Pointers are tested before the handle, so a bad pointer is reported even when the handle is
    // bad too.
    if (Unreachable(lpData) || Unreachable(lpcbData) || Unreachable(lpType)) return ERROR_NOACCESS;
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_QUERY_VALUE, open)) return r;
    // Held until the return, because value points into the tree and its data is copied from there.
    std::shared_lock g(Tree().Lock());
    if (LONG r = EnterKey(call, *open.key)) return r;
    // A null name means the key's default value, which is stored under the empty name.
    const Value* value = open.key->FindValue(lpValueName ? lpValueName : u"");
    if (!value) {
      if (lpcbData) *lpcbData = 0;
      return ERROR_FILE_NOT_FOUND;
    }
    if (lpType) *lpType = value->type;
    auto size = static_cast<DWORD>(value->data.size());
    if (lpData) {
      if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
      }
      // An empty vector may have a null data pointer, which must not reach memcpy.
      if (size) std::memcpy(lpData, value->data.data(), size);
    }
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }());
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  CallScope call("RegSetValueExW");
  call.SetValueName(lpValueName);
  return call.Done([&]() -> LONG {
    // Null data is accepted with a count of zero and stores an empty value, or a lone terminator
    // for REG_SZ.
    if ((!lpData && cbData) || Unreachable(lpData)) return ERROR_NOACCESS;
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_SET_VALUE, open)) return r;
    // The caller's bytes are copied and terminated before the lock is taken, so the exclusive
    // section stays short.
    std::vector<BYTE> data(lpData, lpData + cbData);
    Terminate(dwType, data);
    std::unique_lock g(Tree().Lock());
    if (LONG r = EnterKey(call, *open.key)) return r;
    Tree().SetValue(*open.key, lpValueName ? lpValueName : u"", dwType, std::move(data));
    return ERROR_SUCCESS;
  }());
}

// Deleting a value needs the same right as setting one, KEY_SET_VALUE, and the exclusive lock. A
// name the key does not hold gives ERROR_FILE_NOT_FOUND.
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  CallScope call("RegDeleteValueW");
  call.SetValueName(lpValueName);
  return call.Done([&]() -> LONG {
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_SET_VALUE, open)) return r;
    std::unique_lock g(Tree().Lock());
    if (LONG r = EnterKey(call, *open.key)) return r;
    return Tree().DeleteValue(*open.key, lpValueName ? lpValueName : u"") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  }());
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  CallScope call("RegEnumKeyExW");
  return call.Done([&]() -> LONG {
    if (!lpName || !lpcchName || lpReserved) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_ENUMERATE_SUB_KEYS, open)) return r;
    std::shared_lock g(Tree().Lock());
    if (LONG r = EnterKey(call, *open.key)) return r;
    // The index is a position in the current list, so with two subkeys 0 and 1 succeed and 2 ends
    // the enumeration.
    if (dwIndex >= open.key->subKeys.size()) return ERROR_NO_MORE_ITEMS;
    const Key& sub = *open.key->subKeys[dwIndex];
    auto length = static_cast<DWORD>(sub.name.size());
    // The count must leave room for the NUL: a five-character name needs at least 6 and comes back
    // as 5. On failure the caller's count is left as it was.
    if (*lpcchName <= length) return ERROR_MORE_DATA;
    std::memcpy(lpName, sub.name.data(), length * sizeof(WCHAR));
    lpName[length] = u'\0';
    *lpcchName = length;
    // Keys carry no class here, so a caller asking for one gets an empty string and a length of 0.
    if (lpClass && lpcchClass && *lpcchClass) *lpClass = u'\0';
    if (lpcchClass) *lpcchClass = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = sub.lastWrite;
    return ERROR_SUCCESS;
  }());
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  CallScope call("RegEnumValueW");
  return call.Done([&]() -> LONG {
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    if (Unreachable(lpValueName) || Unreachable(lpData) || Unreachable(lpcbData) || Unreachable(lpType))
      return ERROR_NOACCESS;
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_QUERY_VALUE, open)) return r;
    std::shared_lock g(Tree().Lock());
    if (LONG r = EnterKey(call, *open.key)) return r;
    if (dwIndex >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = open.key->values[dwIndex];
    auto length = static_cast<DWORD>(value.name.size());
    auto size = static_cast<DWORD>(value.data.size());
    // Even when a buffer is too small the caller learns the name's length (in
    // characters, NUL not counted), the data's size and the type, so that one
    // more call with buffers of the right size succeeds.
    bool nameFits = *lpcchValueName > length;
    // Null lpData asks for no data and so always fits. The parameter check above guarantees that
    // lpcbData is not null when it is read here.
    bool dataFits = !lpData || *lpcbData >= size;
    // The name is written even if the data turns out not to fit, while the data is copied only
    // when both fit. For the name "Path", a count of 4 is too small and 5 is enough.
    if (nameFits) {
      std::memcpy(lpValueName, value.name.data(), length * sizeof(WCHAR));
      lpValueName[length] = u'\0';
    }
    *lpcchValueName = length;
    if (lpType) *lpType = value.type;
    if (lpcbData) *lpcbData = size;
    if (!nameFits || !dataFits) return ERROR_MORE_DATA;
    if (lpData && size) std::memcpy(lpData, value.data.data(), size);
    return ERROR_SUCCESS;
  }());
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                      LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                      PFILETIME lpftLastWriteTime) {
  CallScope call("RegQueryInfoKeyW");
  return call.Done([&]() -> LONG {
    if (lpReserved) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LONG r = CheckHandle(hKey, KEY_QUERY_VALUE, open)) return r;
    std::shared_lock g(Tree().Lock());
    const Key& key = *open.key;
    if (LONG r = EnterKey(call, key)) return r;
    // Name maxima are in characters without the NUL, although the parameters say cb; the data
    // maximum is in bytes. They stay 0 for a key without subkeys or values. Callers must add 1 to
    // a name length to size a buffer.
    size_t maxSubKey = 0, maxName = 0, maxData = 0;
    for (const auto& sub : key.subKeys) maxSubKey = std::max(maxSubKey, sub->name.size());
    for (const auto& v : key.values) {
      maxName = std::max(maxName, v.name.size());
      maxData = std::max(maxData, v.data.size());
    }
    if (lpClass && lpcchClass && *lpcchClass) *lpClass = u'\0';
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.subKeys.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSubKey);
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
    if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = key.lastWrite;
    return ERROR_SUCCESS;
  }());
}

LONG RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD) {
  CallScope call("RegDeleteKeyExW");
  return call.Done(DeleteKey(call, hKey, lpSubKey, samDesired));
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  CallScope call("RegDeleteKeyW");
  // With no view flag the handle's own view applies, so a handle opened for the 32-bit view
  // deletes there.
  return call.Done(DeleteKey(call, hKey, lpSubKey, 0));
}

LONG RegCloseKey(HKEY hKey) {
  CallScope call("RegCloseKey");
  return call.Done([&]() -> LONG {
    // ResolveBase is not used, because a handle that resolves without a key must still be
    // closable.
    auto open = KeyHandles::Instance().Resolve(hKey);
    if (!open) return ERROR_INVALID_HANDLE;
    if (open->key) {
      std::shared_lock g(Tree().Lock());
      // A deleted key is no error here: Deleted is called for the path it logs, and the close goes
      // on.
      if (!Deleted(call, *open->key)) call.SetKey(KeyTree::PathOf(*open->key));
    }
    // An injected failure returns before Close, so the handle stays in the table and can be closed
    // by a later call.
    if (auto failure = call.Injected(false)) return *failure;
    KeyHandles::Instance().Close(hKey);
    return ERROR_SUCCESS;
  }());
}
