/*
 * Turns a profile into "key = value" text and back. Reading makes two passes: BaseProfile picks
 * the named notebook to start from, then FromText lays the listed values over it, so a key left
 * out keeps the base's value. Bad numbers, bad yes/no values and unknown keys throw with the line
 * quoted. A key added to ToText needs its branch in FromText, or saved text will not load.
 */
#include "profile.h"

#include <sstream>
#include <stdexcept>

#include "key_value_text.h"
#include "named_profiles.h"
#include "win_string.h"

namespace notebook {
namespace {

DWORD ParseNumber(const std::string& text, const std::string& line) {
  // The upper limit passed here is what makes the cast to DWORD lossless.
  if (const auto value = ParseUnsigned(text, 0xFFFFFFFFu)) return static_cast<DWORD>(*value);
  throw std::runtime_error("notebook state: not a number in line: " + line);
}

bool ParseBool(const std::string& text, const std::string& line) {
  if (text == "yes") return true;
  if (text == "no") return false;
  throw std::runtime_error("notebook state: expected yes or no in line: " + line);
}

// The comma is the separator SplitFolders cuts at, so a folder name must not contain one.
std::string JoinFolders(const std::vector<std::u16string>& folders) {
  std::string joined;
  for (const auto& folder : folders) {
    if (!joined.empty()) joined += ", ";
    joined += ToUtf8(folder);
  }
  return joined;
}

std::vector<std::u16string> SplitFolders(const std::string& text) {
  std::vector<std::u16string> folders;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // Blank items are dropped: "a, ,b" gives a and b, and an empty text gives no folders.
    item = TrimBlanks(item);
    if (!item.empty()) folders.push_back(FromUtf8(item));
  }
  return folders;
}

std::string Hex(DWORD value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

}  // namespace

Profile DefaultProfile() { return Profile{}; }

std::string ToText(const Profile& p) {
  std::ostringstream out;
  out << "# The simulated notebook. Edit the values; lines starting with # are ignored.\n"
      << "profile = " << p.name << "\n"
      << "os_version = " << p.osMajorVersion << "." << p.osMinorVersion << "." << p.osBuildNumber << "\n"
      << "native_x64 = " << (p.nativeX64 ? "yes" : "no") << "\n"
      << "system_language = " << Hex(p.systemLanguage) << "\n"
      << "install_dir = " << ToUtf8(p.installDir) << "\n"
      << "first_inst_id = " << Hex(p.firstInstId) << "\n"
      << "language_folders = " << JoinFolders(p.languageFolders) << "\n";
  return out.str();
}

namespace {

// The named notebook the text starts from: its components, which the text
// does not list, come back with it wherever its profile line stands.
Profile BaseProfile(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto entry = ParseKeyValueLine(line);
    if (!entry || entry->first != "profile") continue;
    // An unknown name does not end the search: the first profile line with a known name decides,
    // and without one the defaults are the base.
    for (const NamedProfile& named : NamedProfiles())
      if (entry->second == named.name) return named.make();
  }
  return Profile{};
}

}  // namespace

Profile FromText(const std::string& text) {
  Profile p = BaseProfile(text);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto entry = ParseKeyValueLine(line);
    if (!entry) continue;
    const auto& [key, value] = *entry;
    if (key == "profile") {
      // Kept even when no named profile matches, so a custom name survives loading and saving.
      p.name = value;
    } else if (key == "os_version") {
      std::istringstream parts(value);
      std::string major, minor, build;
      // The third read has no delimiter and takes all that is left: "10.0.19045" gives 10, 0 and
      // 19045. "10.0" has no third part and throws.
      if (!std::getline(parts, major, '.') || !std::getline(parts, minor, '.') || !std::getline(parts, build)) {
        throw std::runtime_error("notebook state: expected major.minor.build in line: " + line);
      }
      p.osMajorVersion = ParseNumber(major, line);
      p.osMinorVersion = ParseNumber(minor, line);
      p.osBuildNumber = ParseNumber(build, line);
    } else if (key == "native_x64") {
      p.nativeX64 = ParseBool(value, line);
    } else if (key == "system_language") {
      const DWORD language = ParseNumber(value, line);
      // A LANGID has 16 bits; without this check 0x10409 would quietly become 0x409.
      if (language > 0xFFFF) throw std::runtime_error("notebook state: language id too large in line: " + line);
      p.systemLanguage = static_cast<LANGID>(language);
    } else if (key == "install_dir") {
      p.installDir = FromUtf8(value);
    } else if (key == "first_inst_id") {
      p.firstInstId = ParseNumber(value, line);
    } else if (key == "language_folders") {
      p.languageFolders = SplitFolders(value);
    } else {
      throw std::runtime_error("notebook state: unknown key in line: " + line);
    }
  }
  return p;
}

}  // namespace notebook
