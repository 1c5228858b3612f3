// Reading and setting a folder's DACL through the file-security calls, with
// entries as rows a test can compare.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "windows.h"

namespace grant_users_test {

struct AceRow {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::u16string sid;  // "S-1-..."
  bool operator==(const AceRow&) const = default;
};

inline void PrintTo(const AceRow& r, std::ostream* os) {
  *os << "{type " << int(r.type) << ", flags 0x" << std::hex << int(r.flags) << ", mask 0x" << r.mask << std::dec
      << ", " << ToUtf8(r.sid) << "}";
}

struct FolderDacl {
  bool present = false;
  bool null = false;
  WORD control = 0;
  std::vector<AceRow> aces;
  std::vector<BYTE> bytes;  // the whole answer
};

inline FolderDacl ReadDacl(const std::u16string& path) {
  FolderDacl result;
  DWORD needed = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  result.bytes.resize(needed);
  if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, result.bytes.data(), needed, &needed)) {
    ADD_FAILURE() << "no descriptor: " << GetLastError();
    return result;
  }
  DWORD revision = 0;
  GetSecurityDescriptorControl(result.bytes.data(), &result.control, &revision);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(result.bytes.data(), &present, &dacl, &defaulted);
  result.present = present;
  result.null = present && !dacl;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    GetAce(dacl, i, &ace);
    auto* grant = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    LPWSTR text = nullptr;
    ConvertSidToStringSidW(&grant->SidStart, &text);
    result.aces.push_back({grant->Header.AceType, grant->Header.AceFlags, grant->Mask, text ? text : u""});
    LocalFree(text);
  }
  return result;
}

// Sets the DACL to exactly these entries (allow and deny only).
inline void SetDacl(const std::u16string& path, const std::vector<AceRow>& aces) {
  std::vector<std::vector<BYTE>> sids;
  DWORD size = sizeof(ACL);
  for (const auto& ace : aces) {
    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(ace.sid.c_str(), &sid));
    const auto* bytes = static_cast<const BYTE*>(sid);
    sids.emplace_back(bytes, bytes + GetLengthSid(sid));
    LocalFree(sid);
    size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(sids.back().size());
  }
  std::vector<BYTE> acl(size);
  auto* pacl = reinterpret_cast<PACL>(acl.data());
  ASSERT_TRUE(InitializeAcl(pacl, size, ACL_REVISION));
  for (size_t i = 0; i < aces.size(); ++i) {
    const auto& ace = aces[i];
    ASSERT_TRUE(ace.type == ACCESS_DENIED_ACE_TYPE
                    ? AddAccessDeniedAceEx(pacl, ACL_REVISION, ace.flags, ace.mask, sids[i].data())
                    : AddAccessAllowedAceEx(pacl, ACL_REVISION, ace.flags, ace.mask, sids[i].data()));
  }
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&sd, TRUE, pacl, FALSE);
  ASSERT_TRUE(SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, &sd));
}

inline constexpr char16_t kUsers[] = u"S-1-5-32-545";
inline constexpr char16_t kAdministrators[] = u"S-1-5-32-544";
inline constexpr char16_t kSystem[] = u"S-1-5-18";
inline constexpr ACCESS_MASK kReadExecute = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
inline constexpr BYTE kInherit = CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE;

}  // namespace grant_users_test
