#include "platform/CZoltKorrZtSvc.h"

#include <algorithm>

namespace {

constexpr WCHAR kCapabilityKey[] = u"SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters\\Capability";

// The bits of "Type2" behind each flag, in flag order.
constexpr DWORD kFlagMasks[CZoltKorrZtSvc::kFlagCount] = {
    1u << 4, 1u << 5, 1u << 6, 1u << 7, 1u << 10, 1u << 11, (1u << 10) | (1u << 11), 1u << 15, 1u << 18, 1u << 19,
};

}  // namespace

CZoltKorrZtSvc::~CZoltKorrZtSvc() = default;

DWORD* CZoltKorrZtSvc::ReadCapability(DWORD* flags) {
  std::fill(flags, flags + kFlagCount, DWORD{0});
  HKEY key = nullptr;
  // No product key, so the native view.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCapabilityKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return flags;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LONG read = RegQueryValueExW(key, u"Type2", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // A shorter value would leave bytes of nothing in the word.
  if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return flags;
  m_type2 = value;
  for (int i = 0; i < kFlagCount; ++i) flags[i] = (value & kFlagMasks[i]) ? 1 : 0;
  return flags;
}
