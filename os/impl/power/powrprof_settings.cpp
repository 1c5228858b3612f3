// The setting functions: names, descriptions, attributes, access, possible
// values, ranges and the AC/DC value indexes of a scheme.
#include <algorithm>
#include <string>

#include "emu/registry.h"
#include "powrprof_state.h"
#include "powrprof_store.h"
#include "win_error.h"
#include "win_powrprof.h"
#include "win_registry.h"

using emu::powrprof::Line;
using namespace emu::powrprof_impl;

namespace {

// Registry value names shared by the read and write functions, so that both sides address the same
// value. The catalog writes its texts under these names too.
constexpr std::u16string_view kFriendlyName = u"FriendlyName";
constexpr std::u16string_view kDescription = u"Description";

// The key whose name or description a call addresses: the scheme's own with
// neither subgroup nor setting, else the catalog's subgroup or setting.
DWORD FindNamedKey(const GUID* scheme, const GUID* subgroup, const GUID* setting, std::u16string& key) {
  // The scheme matters only in this branch. Once a subgroup or setting is given, the name belongs
  // to the catalog and is the same for every scheme; the scheme argument is then neither used nor
  // checked.
  if (!setting && !subgroup) {
    if (!scheme || *scheme == ALL_POWERSCHEMES_GUID) return ERROR_INVALID_PARAMETER;
    key = SchemeKey(*scheme);
  } else if (!setting) {
    key = emu::powrprof::SubgroupKey(*subgroup);
  } else {
    key = emu::powrprof::SettingKey(SubgroupOrNone(subgroup), *setting);
  }
  // The key is filled in even when it does not exist, so callers must look at the code before
  // using it.
  return emu::registry::KeyExists(key) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Does the work for friendly names and descriptions; the function name is passed in so that the
// call scope carries the exported function's name. A key that exists without the text answers the
// same as a missing key.
DWORD ReadNamed(const char* function, std::u16string_view valueName, const GUID* scheme, const GUID* subgroup,
                const GUID* setting, UCHAR* buffer, LPDWORD bufferSize) {
  CallScope call(function, scheme, subgroup, setting);
  if (auto injected = call.Injected()) return call.Done(*injected);
  std::u16string key;
  // ERROR_SUCCESS is 0, so this branch is taken only on failure. The other lookups here use the
  // same form.
  if (DWORD code = FindNamedKey(scheme, subgroup, setting, key)) return call.Done(code);
  auto text = ReadText(key, valueName);
  if (!text) return call.Done(ERROR_FILE_NOT_FOUND);
  return call.Done(CopyTextOut(*text, buffer, bufferSize));
}

// Counterpart of ReadNamed, using the same key lookup. The key must already exist, so a write can
// rename a scheme, subgroup or setting but cannot create one.
DWORD WriteNamed(const char* function, std::u16string_view valueName, const GUID* scheme, const GUID* subgroup,
                 const GUID* setting, const UCHAR* buffer, DWORD bufferSize) {
  CallScope call(function, scheme, subgroup, setting);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!buffer) return call.Done(ERROR_INVALID_PARAMETER);
  std::u16string key;
  if (DWORD code = FindNamedKey(scheme, subgroup, setting, key)) return call.Done(code);
  // Bounded by the caller's size: a text without its NUL ends with the buffer.
  std::u16string text(bufferSize / sizeof(WCHAR), u'\0');
  // Copied as bytes, since a UCHAR pointer promises no alignment for 16-bit units. The size was
  // rounded down to whole units: of 7 bytes, 6 are taken, which makes three units.
  std::copy_n(buffer, text.size() * sizeof(WCHAR), reinterpret_cast<UCHAR*>(text.data()));
  // Cuts at the first NUL, so the terminator and whatever follows it in the buffer are not stored.
  // A size of 0 stores an empty text.
  if (const auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  return call.Done(emu::registry::SetString(key, valueName, text) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
}

// The catalog key of an existing setting.
DWORD FindSetting(const GUID* subgroup, const GUID* setting, std::u16string& key) {
  // The null check must come first, because the setting is dereferenced to build the key. The
  // subgroup may be null; SubgroupOrNone supplies the one to use.
  if (!setting) return ERROR_INVALID_PARAMETER;
  key = emu::powrprof::SettingKey(SubgroupOrNone(subgroup), *setting);
  return emu::registry::KeyExists(key) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Index settings take the index of one of their possible values; range
// settings a value within their range.
bool IsAcceptable(const std::u16string& settingKey, DWORD value) {
  // The value is compared with the index of a choice and not with its SettingValue. For the lid
  // action, with choices 0 to 3, 3 is accepted and 4 refused.
  if (emu::registry::KeyExists(settingKey + u"\\PossibleValues"))
    return emu::registry::KeyExists(PossibleValueKey(settingKey, value));
  const auto min = ReadDword(settingKey, u"ValueMin");
  const auto max = ReadDword(settingKey, u"ValueMax");
  // Both bounds are inclusive: a percentage may be 0 or 100, but not 101. A setting with a missing
  // bound accepts nothing. The increment is not looked at.
  return min && max && value >= *min && value <= *max;
}

// Reads the value in effect for one power line, which may come from the scheme's defaults. The out
// parameter is written only on success.
DWORD ReadValueIndex(const char* function, Line line, const GUID* scheme, const GUID* subgroup, const GUID* setting,
                     LPDWORD out) {
  CallScope call(function, scheme, subgroup, setting);
  if (auto injected = call.Injected()) return call.Done(*injected);
  // The all-schemes GUID is refused for reading, as the schemes may differ and there is one DWORD
  // to fill. Writing accepts it.
  if (!scheme || !out || *scheme == ALL_POWERSCHEMES_GUID) return call.Done(ERROR_INVALID_PARAMETER);
  std::u16string key;
  if (DWORD code = FindSetting(subgroup, setting, key)) return call.Done(code);
  if (!SchemeExists(*scheme)) return call.Done(ERROR_FILE_NOT_FOUND);
  auto value = EffectiveValue(line, *scheme, SubgroupOrNone(subgroup), *setting);
  if (!value) return call.Done(ERROR_FILE_NOT_FOUND);
  *out = *value;
  // The value is known only now, so unlike in WriteValueIndex it is not set on the failing paths.
  call.SetValue(*value);
  return call.Done(ERROR_SUCCESS);
}

// Stores a value for one scheme, or for each existing scheme when given the all-schemes GUID. The
// checks all come before the first write, so an unknown setting or a bad value changes nothing.
DWORD WriteValueIndex(const char* function, Line line, const GUID* scheme, const GUID* subgroup, const GUID* setting,
                      DWORD value) {
  CallScope call(function, scheme, subgroup, setting);
  call.SetValue(value);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!scheme) return call.Done(ERROR_INVALID_PARAMETER);
  std::u16string key;
  if (DWORD code = FindSetting(subgroup, setting, key)) return call.Done(code);
  // The all-schemes GUID is not itself a scheme, so it must skip the existence check.
  const bool all = *scheme == ALL_POWERSCHEMES_GUID;
  if (!all && !SchemeExists(*scheme)) return call.Done(ERROR_FILE_NOT_FOUND);
  if (!IsAcceptable(key, value)) return call.Done(ERROR_INVALID_PARAMETER);
  const GUID& group = SubgroupOrNone(subgroup);
  // Both cases run through one loop; a single scheme becomes a list of one. The first write that
  // fails ends the call, and schemes handled before it keep the new value.
  for (const GUID& target : all ? Schemes() : std::vector<GUID>{*scheme})
    if (!emu::powrprof::SetSchemeValue(line, target, group, *setting, value)) return call.Done(ERROR_ACCESS_DENIED);
  // The policy is consulted after the value is stored. ERROR_ACCESS_DISABLED_BY_POLICY therefore
  // does not mean that nothing was written: the scheme has the new value, and the code tells the
  // caller that a policy governs the setting.
  return call.Done(IsPolicyManaged(group, *setting) ? ERROR_ACCESS_DISABLED_BY_POLICY : ERROR_SUCCESS);
}

// Serves the minimum, maximum and increment, which are the same for all schemes, so no scheme is
// passed on. The catalog writes these only for settings without choices; asking for them on one
// with choices, such as the lid action, gives ERROR_FILE_NOT_FOUND.
DWORD ReadRange(const char* function, std::u16string_view valueName, const GUID* subgroup, const GUID* setting,
                LPDWORD out) {
  CallScope call(function, nullptr, subgroup, setting);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!out) return call.Done(ERROR_INVALID_PARAMETER);
  std::u16string key;
  if (DWORD code = FindSetting(subgroup, setting, key)) return call.Done(code);
  auto value = ReadDword(key, valueName);
  if (!value) return call.Done(ERROR_FILE_NOT_FOUND);
  *out = *value;
  call.SetValue(*value);
  return call.Done(ERROR_SUCCESS);
}

}  // namespace

// The return value is the attributes themselves and not an error code. Zero is also the answer for
// an unknown GUID, for a key without attributes and for a call with neither GUID, so it cannot be
// used to test whether a setting exists.
DWORD WINAPI PowerReadSettingAttributes(const GUID* SubGroupGuid, const GUID* PowerSettingGuid) {
  CallScope call("PowerReadSettingAttributes", nullptr, SubGroupGuid, PowerSettingGuid);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!SubGroupGuid && !PowerSettingGuid) return call.Done(0);
  // At least one GUID is present here, so without a setting the subgroup can be dereferenced.
  const std::u16string key = PowerSettingGuid
                                 ? emu::powrprof::SettingKey(SubgroupOrNone(SubGroupGuid), *PowerSettingGuid)
                                 : emu::powrprof::SubgroupKey(*SubGroupGuid);
  return call.Done(ReadDword(key, u"Attributes").value_or(0));
}

// Lets a caller ask about a policy before writing. AccessFlags decides whether the GUID is looked
// at as a setting.
DWORD WINAPI PowerSettingAccessCheck(POWER_DATA_ACCESSOR AccessFlags, const GUID* PowerGuid) {
  CallScope call("PowerSettingAccessCheck", nullptr, nullptr, PowerGuid);
  call.SetValue(static_cast<DWORD>(AccessFlags));
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!PowerGuid) return call.Done(ERROR_INVALID_PARAMETER);
  switch (AccessFlags) {
    case ACCESS_AC_POWER_SETTING_INDEX:
    case ACCESS_DC_POWER_SETTING_INDEX:
      // No subgroup is passed to this function, so the setting is looked for in any of them,
      // whereas WriteValueIndex knows the subgroup and asks about that one.
      return call.Done(IsPolicyManagedAnywhere(*PowerGuid) ? ERROR_ACCESS_DISABLED_BY_POLICY : ERROR_SUCCESS);
    case ACCESS_SCHEME:
    case ACCESS_ACTIVE_SCHEME:
    case ACCESS_CREATE_SCHEME:
      // Scheme access is granted without looking at what the GUID names; it only has to be
      // non-null.
      return call.Done(ERROR_SUCCESS);
    default:
      return call.Done(ERROR_INVALID_PARAMETER);
  }
}

// Which GUIDs are null selects what is named: a scheme alone gives the scheme's name, a subgroup
// without a setting the subgroup's, and any setting GUID the setting's.
DWORD WINAPI PowerReadFriendlyName(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, UCHAR* Buffer, LPDWORD BufferSize) {
  return ReadNamed("PowerReadFriendlyName", kFriendlyName, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                   Buffer, BufferSize);
}

DWORD WINAPI PowerWriteFriendlyName(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, UCHAR* Buffer, DWORD BufferSize) {
  return WriteNamed("PowerWriteFriendlyName", kFriendlyName, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                    Buffer, BufferSize);
}

DWORD WINAPI PowerReadDescription(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                  const GUID* PowerSettingGuid, UCHAR* Buffer, LPDWORD BufferSize) {
  return ReadNamed("PowerReadDescription", kDescription, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                   Buffer, BufferSize);
}

// Writing with a subgroup or setting changes the shared catalog text, so the new description shows
// for all schemes.
DWORD WINAPI PowerWriteDescription(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, UCHAR* Buffer, DWORD BufferSize) {
  return WriteNamed("PowerWriteDescription", kDescription, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                    Buffer, BufferSize);
}

// The AC and DC functions differ only in the Line they pass; checks and errors are the same, so
// changes belong in the shared helper.
DWORD WINAPI PowerReadACValueIndex(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, LPDWORD AcValueIndex) {
  return ReadValueIndex("PowerReadACValueIndex", Line::Ac, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                        AcValueIndex);
}

DWORD WINAPI PowerReadDCValueIndex(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                   const GUID* PowerSettingGuid, LPDWORD DcValueIndex) {
  return ReadValueIndex("PowerReadDCValueIndex", Line::Dc, SchemeGuid, SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                        DcValueIndex);
}

// The value is an index for settings with choices and a plain amount for settings with a range.
// IsAcceptable tells the two apart.
DWORD WINAPI PowerWriteACValueIndex(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, DWORD AcValueIndex) {
  return WriteValueIndex("PowerWriteACValueIndex", Line::Ac, SchemeGuid, SubGroupOfPowerSettingsGuid,
                         PowerSettingGuid, AcValueIndex);
}

DWORD WINAPI PowerWriteDCValueIndex(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                                    const GUID* PowerSettingGuid, DWORD DcValueIndex) {
  return WriteValueIndex("PowerWriteDCValueIndex", Line::Dc, SchemeGuid, SubGroupOfPowerSettingsGuid,
                         PowerSettingGuid, DcValueIndex);
}

// An index past the last choice has no key and answers ERROR_FILE_NOT_FOUND, so a caller can list
// the choices by counting up from 0 until then. Settings with a range answer so at once.
DWORD WINAPI PowerReadPossibleFriendlyName(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                                           ULONG PossibleSettingIndex, UCHAR* Buffer, LPDWORD BufferSize) {
  CallScope call("PowerReadPossibleFriendlyName", nullptr, SubGroupOfPowerSettingsGuid, PowerSettingGuid);
  call.SetValue(PossibleSettingIndex);
  if (auto injected = call.Injected()) return call.Done(*injected);
  std::u16string key;
  if (DWORD code = FindSetting(SubGroupOfPowerSettingsGuid, PowerSettingGuid, key)) return call.Done(code);
  auto text = ReadText(PossibleValueKey(key, PossibleSettingIndex), kFriendlyName);
  if (!text) return call.Done(ERROR_FILE_NOT_FOUND);
  return call.Done(CopyTextOut(*text, Buffer, BufferSize));
}

// Hands out the registry data as stored, with its type, and does not assume a DWORD. For the
// built-in choices the value equals the index; for choices added later it may differ.
DWORD WINAPI PowerReadPossibleValue(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                                    PULONG Type, ULONG PossibleSettingIndex, UCHAR* Buffer, LPDWORD BufferSize) {
  CallScope call("PowerReadPossibleValue", nullptr, SubGroupOfPowerSettingsGuid, PowerSettingGuid);
  call.SetValue(PossibleSettingIndex);
  if (auto injected = call.Injected()) return call.Done(*injected);
  std::u16string key;
  if (DWORD code = FindSetting(SubGroupOfPowerSettingsGuid, PowerSettingGuid, key)) return call.Done(code);
  auto value = emu::registry::GetValue(PossibleValueKey(key, PossibleSettingIndex), u"SettingValue");
  if (!value) return call.Done(ERROR_FILE_NOT_FOUND);
  const DWORD code = CopyOut(value->data.data(), static_cast<DWORD>(value->data.size()), Buffer, BufferSize);
  // The type is optional and is set only when the data was copied, so a call that fails on the
  // buffer leaves it alone.
  if (Type && code == ERROR_SUCCESS) *Type = value->type;
  return call.Done(code);
}

// The bound is inclusive, and IsAcceptable checks writes against the same stored value: 100 for
// percentages, 0xFFFFFFFF for time-outs.
DWORD WINAPI PowerReadValueMax(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                               LPDWORD ValueMaximum) {
  return ReadRange("PowerReadValueMax", u"ValueMax", SubGroupOfPowerSettingsGuid, PowerSettingGuid, ValueMaximum);
}

DWORD WINAPI PowerReadValueMin(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                               LPDWORD ValueMinimum) {
  return ReadRange("PowerReadValueMin", u"ValueMin", SubGroupOfPowerSettingsGuid, PowerSettingGuid, ValueMinimum);
}

// The step is information for the caller, for instance to space a slider; writing does not enforce
// it.
DWORD WINAPI PowerReadValueIncrement(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                                     LPDWORD ValueIncrement) {
  return ReadRange("PowerReadValueIncrement", u"ValueIncrement", SubGroupOfPowerSettingsGuid, PowerSettingGuid,
                   ValueIncrement);
}

// Cannot use ReadRange, because the units are text, such as "%" or "Seconds", and not a number.
// Like the bounds, they are absent on settings with choices, which gives ERROR_FILE_NOT_FOUND.
DWORD WINAPI PowerReadValueUnitsSpecifier(HKEY, const GUID* SubGroupOfPowerSettingsGuid, const GUID* PowerSettingGuid,
                                          UCHAR* Buffer, LPDWORD BufferSize) {
  CallScope call("PowerReadValueUnitsSpecifier", nullptr, SubGroupOfPowerSettingsGuid, PowerSettingGuid);
  if (auto injected = call.Injected()) return call.Done(*injected);
  std::u16string key;
  if (DWORD code = FindSetting(SubGroupOfPowerSettingsGuid, PowerSettingGuid, key)) return call.Done(code);
  auto text = ReadText(key, u"ValueUnits");
  if (!text) return call.Done(ERROR_FILE_NOT_FOUND);
  return call.Done(CopyTextOut(*text, Buffer, BufferSize));
}
