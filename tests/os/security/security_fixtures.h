// Owned SIDs and ACLs for the security tests, built through the public calls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"

namespace security_test {

using Bytes = std::vector<BYTE>;

inline Bytes WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  Bytes sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size)) << type;
  sid.resize(size);
  return sid;
}

inline Bytes SidFromText(const std::u16string& text) {
  PSID sid = nullptr;
  EXPECT_TRUE(ConvertStringSidToSidW(text.c_str(), &sid)) << std::string(text.begin(), text.end());
  if (!sid) return {};
  const auto* bytes = static_cast<const BYTE*>(sid);
  Bytes copy(bytes, bytes + GetLengthSid(sid));
  LocalFree(sid);
  return copy;
}

inline std::string SidText(const void* sid) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(const_cast<void*>(sid), &text)) return "<invalid " + std::to_string(GetLastError()) + ">";
  std::u16string wide(text);
  LocalFree(text);
  return std::string(wide.begin(), wide.end());
}

struct AceSpec {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::u16string sid;  // text or SDDL short name
};

// An ACL of exactly the size its ACEs need.
inline Bytes BuildAcl(const std::vector<AceSpec>& aces) {
  std::vector<Bytes> sids;
  DWORD size = sizeof(ACL);
  for (const auto& ace : aces) {
    sids.push_back(SidFromText(ace.sid));
    size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(sids.back().size());
  }
  Bytes acl(size);
  auto* pacl = reinterpret_cast<PACL>(acl.data());
  EXPECT_TRUE(InitializeAcl(pacl, size, ACL_REVISION));
  for (size_t i = 0; i < aces.size(); ++i) {
    BOOL added = aces[i].type == ACCESS_DENIED_ACE_TYPE
                     ? AddAccessDeniedAceEx(pacl, ACL_REVISION, aces[i].flags, aces[i].mask, sids[i].data())
                     : AddAccessAllowedAceEx(pacl, ACL_REVISION, aces[i].flags, aces[i].mask, sids[i].data());
    EXPECT_TRUE(added) << GetLastError();
  }
  return acl;
}

inline PACL AsAcl(Bytes& acl) { return reinterpret_cast<PACL>(acl.data()); }

}  // namespace security_test
