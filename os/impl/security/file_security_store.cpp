#include "security/file_security_store.h"

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "emu/machine.h"
#include "security/acl_layout.h"
#include "security/descriptor_layout.h"
#include "win_filesec.h"
#include "win_string.h"

namespace emu::security {
namespace {

constexpr char kSaveFile[] = "file_security.txt";

constexpr SECURITY_INFORMATION kAllParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
constexpr SECURITY_DESCRIPTOR_CONTROL kDaclBits =
    SE_DACL_PRESENT | SE_DACL_DEFAULTED | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;

struct Store {
  std::shared_mutex lock;
  std::map<std::u16string, FileDescriptor> entries;
};

Store& store() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Store& s = *new Store;
  return s;
}

std::vector<BYTE> aclOf(std::initializer_list<std::pair<SidValue, ACCESS_MASK>> grants) {
  DWORD size = sizeof(ACL);
  for (const auto& grant : grants) size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + grant.first.Length();
  std::vector<BYTE> acl(size);
  InitializeAcl(reinterpret_cast<PACL>(acl.data()), size, ACL_REVISION);
  for (const auto& [sid, mask] : grants) {
    std::vector<BYTE> bytes(sid.Length());
    WriteSid(sid, bytes.data());
    AddAccessAllowedAce(reinterpret_cast<PACL>(acl.data()), ACL_REVISION, mask, bytes.data());
  }
  return acl;
}

void appendPart(std::vector<BYTE>& out, const void* bytes, size_t size, DWORD& offset) {
  offset = static_cast<DWORD>(out.size());
  const auto* begin = static_cast<const BYTE*>(bytes);
  out.insert(out.end(), begin, begin + size);
  out.resize((out.size() + 3) & ~size_t{3}, 0);
}

void appendSid(std::vector<BYTE>& out, const std::optional<SidValue>& sid, DWORD& offset) {
  if (!sid) return;
  std::vector<BYTE> bytes(sid->Length());
  WriteSid(*sid, bytes.data());
  appendPart(out, bytes.data(), bytes.size(), offset);
}

std::string hexOf(const std::vector<BYTE>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (BYTE b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::vector<BYTE>> bytesOf(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  std::vector<BYTE> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(high << 4 | low));
  }
  return bytes;
}

// A saved descriptor is read back only when every part lies inside its bytes.
bool partsFit(const std::vector<BYTE>& bytes) {
  SECURITY_DESCRIPTOR_RELATIVE header;
  if (bytes.size() < sizeof header) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  const size_t size = bytes.size();
  auto sidFits = [&](size_t at) { return !at || (at + 8 <= size && at + 8 + 4u * bytes[at + 1] <= size); };
  auto aclFits = [&](size_t at) {
    return !at || (at + sizeof(ACL) <= size && at + ReadAclHeader(bytes.data() + at).AclSize <= size);
  };
  return (header.Control & SE_SELF_RELATIVE) && sidFits(header.Owner) && sidFits(header.Group) &&
         aclFits(header.Dacl) && !header.Sacl;
}

void reset() {
  std::unique_lock guard(store().lock);
  store().entries.clear();
}

// One line an entry: the full descriptor in hex, a tab, the key in UTF-8.
void save(const std::filesystem::path& dir) {
  std::ostringstream text;
  {
    std::shared_lock guard(store().lock);
    for (const auto& [key, record] : store().entries)
      text << hexOf(SelfRelative(record, kAllParts)) << '\t' << ToUtf8(key) << '\n';
  }
  const auto file = dir / kSaveFile;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text.str();
  out.close();
  if (out.fail()) throw std::runtime_error("cannot write " + file.string());
}

// A missing file is a machine without file security of its own; a line that
// cannot be read is an error naming it, never a descriptor quietly dropped.
void load(const std::filesystem::path& dir) {
  const auto file = dir / kSaveFile;
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::vector<std::pair<std::u16string, std::vector<BYTE>>> entries;
  size_t number = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    const auto tab = line.find('\t');
    auto bytes = tab == std::string::npos ? std::nullopt : bytesOf(line.substr(0, tab));
    if (!bytes || !partsFit(*bytes) || !IsValidSecurityDescriptor(bytes->data()) || in.eof()) {
      throw std::runtime_error(file.string() + " line " + std::to_string(number) +
                               (in.eof() && bytes ? ": the file ends inside a line" : ": not a security descriptor"));
    }
    entries.emplace_back(FromUtf8(line.substr(tab + 1)), std::move(*bytes));
  }
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  for (const auto& [name, bytes] : entries) ApplyFileDescriptor(name, bytes.data(), kAllParts);
}

const bool registered = [] {
  RegisterArea({.name = "file security", .rank = 25, .reset = reset, .save = save, .load = load});
  return true;
}();

}  // namespace

const FileDescriptor& DefaultFileDescriptor() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static const FileDescriptor& descriptor = *new const FileDescriptor([] {
    const SidValue administrators = MakeSid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
    const SidValue users = MakeSid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS});
    const SidValue system = MakeSid(5, {SECURITY_LOCAL_SYSTEM_RID});
    FileDescriptor d;
    d.control = SE_DACL_PRESENT;
    d.owner = administrators;
    d.dacl = aclOf({{administrators, FILE_ALL_ACCESS},
                    {system, FILE_ALL_ACCESS},
                    {users, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE}});
    return d;
  }());
  return descriptor;
}

FileDescriptor LoadFileDescriptor(const std::u16string& key) {
  std::shared_lock guard(store().lock);
  auto it = store().entries.find(key);
  return it == store().entries.end() ? DefaultFileDescriptor() : it->second;
}

void ApplyFileDescriptor(const std::u16string& key, const void* descriptor, SECURITY_INFORMATION parts) {
  const auto read = ReadDescriptor(descriptor);
  if (!read) return;
  std::unique_lock guard(store().lock);
  auto& record = store().entries.try_emplace(key, DefaultFileDescriptor()).first->second;
  auto setBits = [&](SECURITY_DESCRIPTOR_CONTROL mask, SECURITY_DESCRIPTOR_CONTROL bits) {
    record.control = static_cast<SECURITY_DESCRIPTOR_CONTROL>((record.control & ~mask) | (bits & mask));
  };
  if (parts & OWNER_SECURITY_INFORMATION) {
    record.owner = read->owner ? ReadSid(read->owner) : std::nullopt;
    setBits(SE_OWNER_DEFAULTED, read->control);
  }
  if (parts & GROUP_SECURITY_INFORMATION) {
    record.group = read->group ? ReadSid(read->group) : std::nullopt;
    setBits(SE_GROUP_DEFAULTED, read->control);
  }
  if (parts & DACL_SECURITY_INFORMATION) {
    SECURITY_DESCRIPTOR_CONTROL bits = read->control;
    // Asking for automatic inheritance is what marks the stored list as inherited.
    if (bits & SE_DACL_AUTO_INHERIT_REQ) bits |= SE_DACL_AUTO_INHERITED;
    if (!(bits & SE_DACL_PRESENT)) bits &= ~(SE_DACL_DEFAULTED);
    setBits(kDaclBits, bits);
    record.dacl.clear();
    if ((bits & SE_DACL_PRESENT) && read->dacl) {
      const auto* acl = static_cast<const BYTE*>(read->dacl);
      record.dacl.assign(acl, acl + ReadAclHeader(acl).AclSize);
    }
  }
}

std::vector<BYTE> SelfRelative(const FileDescriptor& record, SECURITY_INFORMATION parts) {
  SECURITY_DESCRIPTOR_RELATIVE header{};
  header.Revision = SECURITY_DESCRIPTOR_REVISION;
  header.Control = SE_SELF_RELATIVE;
  std::vector<BYTE> out(sizeof header);
  if (parts & DACL_SECURITY_INFORMATION) {
    header.Control |= record.control & kDaclBits;
    if ((record.control & SE_DACL_PRESENT) && !record.dacl.empty())
      appendPart(out, record.dacl.data(), record.dacl.size(), header.Dacl);
  }
  if (parts & OWNER_SECURITY_INFORMATION) {
    header.Control |= record.control & SE_OWNER_DEFAULTED;
    appendSid(out, record.owner, header.Owner);
  }
  if (parts & GROUP_SECURITY_INFORMATION) {
    header.Control |= record.control & SE_GROUP_DEFAULTED;
    appendSid(out, record.group, header.Group);
  }
  std::memcpy(out.data(), &header, sizeof header);
  return out;
}

}  // namespace emu::security
