/*
 * Lists, shows and changes power schemes through the Windows power functions. Each command first
 * settles on a scheme, the named one or the active one, then walks the levels with Enumerate:
 * schemes, subgroups, settings. Failures to enumerate, to find the active scheme or to write are
 * thrown with the error number. A name or value that cannot be read does not stop a listing.
 */
#include "scheme_commands.h"

#include <stdexcept>
#include <vector>

#include "windows.h"

namespace zoltctl {
namespace {

// A GUID in braces is 38 characters plus the terminator, so 40 units are enough.
std::string Text(const GUID& guid) {
  WCHAR text[40];
  StringFromGUID2(guid, text, 40);
  return ToUtf8(text);
}

// Builds the exception and leaves the throw to the caller, so control flow stays visible there.
std::runtime_error Refused(const char* what, DWORD error) {
  return std::runtime_error(std::string(what) + " failed with error " + std::to_string(error));
}

// The GUIDs PowerEnumerate lists for one level, in order.
std::vector<GUID> Enumerate(const GUID* scheme, const GUID* subgroup, POWER_DATA_ACCESSOR level) {
  std::vector<GUID> found;
  for (ULONG index = 0;; ++index) {
    GUID guid{};
    // Set anew on each pass, since the call takes the buffer's size in and may write a size back.
    DWORD size = sizeof(guid);
    const DWORD result = PowerEnumerate(nullptr, scheme, subgroup, level, index, reinterpret_cast<UCHAR*>(&guid), &size);
    // This result is the normal end of the list; a level with no entries gives it at index 0 and
    // the result is empty.
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) throw Refused("PowerEnumerate", result);
    found.push_back(guid);
  }
  return found;
}

// Reads a text the library answers in a byte buffer, asking for its size first.
template <class Read>
std::string ReadText(Read read) {
  // Any failure, as well as a size of 0, gives an empty string, which the callers treat as having
  // no text.
  DWORD size = 0;
  if (read(nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  // One extra zeroed unit ends the text even if the library wrote no terminator. For "Hibernate"
  // with its terminator the size is 20 bytes, the buffer 22, and the length search below is capped
  // at 10 units and stops at 9.
  std::vector<UCHAR> buffer(size + sizeof(WCHAR), 0);
  if (read(buffer.data(), &size) != ERROR_SUCCESS) return {};
  return ToUtf8(std::u16string(reinterpret_cast<const WCHAR*>(buffer.data()),
                               wcsnlen16(reinterpret_cast<const WCHAR*>(buffer.data()), size / sizeof(WCHAR))));
}

// The pointers choose what is named: with setting null it is the subgroup, and with subgroup null
// too it is the scheme.
std::string Name(const GUID* scheme, const GUID* subgroup, const GUID* setting) {
  return ReadText([&](UCHAR* b, DWORD* s) { return PowerReadFriendlyName(nullptr, scheme, subgroup, setting, b, s); });
}

// "3 (Hibernate)" for a setting with a list of values, "600 Seconds" for one with a range.
std::string Describe(const GUID& subgroup, const GUID& setting, DWORD value) {
  // A named choice is tried first. When there is none the value is followed by its units, and when
  // those are missing too the bare number is returned.
  const std::string choice = ReadText([&](UCHAR* b, DWORD* s) {
    return PowerReadPossibleFriendlyName(nullptr, &subgroup, &setting, value, b, s);
  });
  if (!choice.empty()) return std::to_string(value) + " (" + choice + ")";
  const std::string units = ReadText(
      [&](UCHAR* b, DWORD* s) { return PowerReadValueUnitsSpecifier(nullptr, &subgroup, &setting, b, s); });
  return units.empty() ? std::to_string(value) : std::to_string(value) + " " + units;
}

GUID SchemeOrActive(const std::optional<GUID>& scheme) {
  if (scheme) return *scheme;
  GUID* active = nullptr;
  const DWORD result = PowerGetActiveScheme(nullptr, &active);
  if (result != ERROR_SUCCESS) throw Refused("PowerGetActiveScheme", result);
  // The library allocated the GUID, so it is copied out before LocalFree releases it.
  const GUID guid = *active;
  LocalFree(active);
  return guid;
}

}  // namespace

// The first character picks the parser, because CLSIDFromString wants the braces and
// UuidFromStringW wants none. Text that neither accepts gives no value, and an empty text is
// refused whatever UuidFromStringW makes of it.
std::optional<GUID> ParseGuidText(const std::string& text) {
  const std::u16string wide = FromUtf8(text);
  GUID guid{};
  if (!wide.empty() && wide.front() == u'{') {
    if (SUCCEEDED(CLSIDFromString(wide.c_str(), &guid))) return guid;
  } else if (UuidFromStringW(wide.c_str(), &guid) == 0 && !wide.empty()) {
    return guid;
  }
  return std::nullopt;
}

void ListSchemes(std::ostream& out) {
  const GUID active = SchemeOrActive(std::nullopt);
  for (const GUID& scheme : Enumerate(nullptr, nullptr, ACCESS_SCHEME)) {
    out << Text(scheme) << "  " << Name(&scheme, nullptr, nullptr) << (scheme == active ? "  (active)" : "") << "\n";
  }
}

void ShowScheme(std::ostream& out, const std::optional<GUID>& named) {
  const GUID scheme = SchemeOrActive(named);
  out << "scheme " << Text(scheme) << "  " << Name(&scheme, nullptr, nullptr) << "\n";
  for (const GUID& subgroup : Enumerate(&scheme, nullptr, ACCESS_SUBGROUP)) {
    out << "\n" << Name(&scheme, &subgroup, nullptr) << "  " << Text(subgroup) << "\n";
    for (const GUID& setting : Enumerate(&scheme, &subgroup, ACCESS_INDIVIDUAL_SETTING)) {
      DWORD ac = 0;
      DWORD dc = 0;
      // AC and DC are read and judged separately, so one that fails prints "unreadable" beside the
      // other's value.
      const DWORD acRead = PowerReadACValueIndex(nullptr, &scheme, &subgroup, &setting, &ac);
      const DWORD dcRead = PowerReadDCValueIndex(nullptr, &scheme, &subgroup, &setting, &dc);
      out << "  " << Name(&scheme, &subgroup, &setting) << "  " << Text(setting) << "\n"
          << "    AC: " << (acRead == ERROR_SUCCESS ? Describe(subgroup, setting, ac) : "unreadable")
          << "\n    DC: " << (dcRead == ERROR_SUCCESS ? Describe(subgroup, setting, dc) : "unreadable") << "\n";
    }
  }
}

// The caller gives no subgroup, yet the write functions need one, so the scheme is searched for
// the setting. The first subgroup that lists it is written and the search stops.
void SetSchemeValue(const std::optional<GUID>& named, const GUID& setting, bool ac, DWORD value) {
  const GUID scheme = SchemeOrActive(named);
  for (const GUID& subgroup : Enumerate(&scheme, nullptr, ACCESS_SUBGROUP)) {
    for (const GUID& candidate : Enumerate(&scheme, &subgroup, ACCESS_INDIVIDUAL_SETTING)) {
      if (candidate != setting) continue;
      const DWORD result = ac ? PowerWriteACValueIndex(nullptr, &scheme, &subgroup, &setting, value)
                              : PowerWriteDCValueIndex(nullptr, &scheme, &subgroup, &setting, value);
      if (result != ERROR_SUCCESS) throw Refused(ac ? "PowerWriteACValueIndex" : "PowerWriteDCValueIndex", result);
      return;
    }
  }
  // Reached when no subgroup lists the setting; nothing has been written by then.
  throw std::runtime_error("the scheme has no setting " + Text(setting));
}

}  // namespace zoltctl
