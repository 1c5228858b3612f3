#include "platform/CZoltExtDllGSV.h"

#include <cstring>

#include "control/RegistryKeyReads.h"

namespace {

constexpr WCHAR kLibrary[] = u"PRPCUI.DLL";
constexpr WCHAR kPrefsKey[] = u"SOFTWARE\\INTEL\\PRPC";
constexpr WCHAR kFlags[] = u"Flags";
constexpr WCHAR kSystemPrefs[] = u"SystemPrefs";
constexpr DWORD kFlagsInUse = 0xF0000000;
constexpr DWORD kLastOneBitVersion = 0x900;
constexpr UINT kNibbles = 8;

using QueryVersionFn = DWORD (*)(DWORD* version);
using UpdateSettingsFn = DWORD (*)();

// The preferences live in the native view of the machine's software key.
LONG OpenPrefs(REGSAM access, PHKEY key) { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPrefsKey, 0, access, key); }

// A read that fails, ERROR_MORE_DATA among them, counts as 0.
DWORD ReadPrefsDword(HKEY key, LPCWSTR name) {
  DWORD value = 0;
  if (!QueryRegDword(key, name, value)) value = 0;
  return value;
}

UINT Shift(UINT index) { return 4 * index; }

}  // namespace

CZoltExtDllGSV::CZoltExtDllGSV() {
  // By bare name only from the system directory, never a planted copy.
  m_hModule = LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (m_hModule == nullptr) return;
  DWORD flags = 0;
  {
    ScopedRegKey key;
    if (OpenPrefs(KEY_READ, key.out()) == ERROR_SUCCESS) flags = ReadPrefsDword(key.get(), kFlags);
  }
  if ((flags & kFlagsInUse) == 0) {
    FreeModule();
    return;
  }
  m_mode = kOneBit;
  const auto queryVersion = FindExportAs<QueryVersionFn>("PRPC_QuerySMIVersion");
  if (queryVersion == nullptr) return;
  DWORD version = 0;
  if (queryVersion(&version) == 0 && version > kLastOneBitVersion) m_mode = kTwoBits;
}

DWORD CZoltExtDllGSV::GetCPUSpeedState(UINT index) {
  if (m_mode == kUnavailable || index >= kNibbles) return 0;
  DWORD prefs = 0;
  {
    ScopedRegKey key;
    if (OpenPrefs(KEY_READ, key.out()) != ERROR_SUCCESS) return 0;
    prefs = ReadPrefsDword(key.get(), kSystemPrefs);
  }
  const DWORD stored = (prefs >> Shift(index)) & StateMask();
  if (m_mode == kOneBit) return stored != 0 ? 1 : 2;
  static constexpr DWORD kStateOfStored[4] = {1, 3, 4, 2};
  return kStateOfStored[stored];
}

DWORD CZoltExtDllGSV::SetCPUSpeedState(UINT index, INT state) {
  if (m_mode == kUnavailable || index >= kNibbles) return 0;
  return WritePrefs(StateMask() << Shift(index), BitsOfState(state) << Shift(index));
}

DWORD CZoltExtDllGSV::SetCPUSpeedStates(INT stateIndex1, INT stateIndex0) {
  if (m_mode == kUnavailable) return 0;
  const DWORD clear = (StateMask() << Shift(1)) | (StateMask() << Shift(0));
  return WritePrefs(clear, (BitsOfState(stateIndex1) << Shift(1)) | (BitsOfState(stateIndex0) << Shift(0)));
}

DWORD CZoltExtDllGSV::WritePrefs(DWORD clearBits, DWORD setBits) {
  {
    ScopedRegKey key;
    if (OpenPrefs(KEY_READ | KEY_WRITE, key.out()) != ERROR_SUCCESS) return 0;
    const DWORD prefs = (ReadPrefsDword(key.get(), kSystemPrefs) & ~clearBits) | setBits;
    BYTE data[sizeof(prefs)];
    std::memcpy(data, &prefs, sizeof(data));
    // Not checked: the library's answer to the update below is the result.
    RegSetValueExW(key.get(), kSystemPrefs, 0, REG_DWORD, data, sizeof(data));
  }
  const auto update = FindExportAs<UpdateSettingsFn>("PRPC_UpdateSettings");
  if (update == nullptr) return 1;
  return update() == 0 ? 1 : 0;
}

DWORD CZoltExtDllGSV::StateMask() const { return m_mode == kOneBit ? 0x1 : 0x3; }

DWORD CZoltExtDllGSV::BitsOfState(INT state) const {
  if (m_mode == kOneBit) return state == 1 ? 1 : 0;
  switch (state) {
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 0;
  }
}
