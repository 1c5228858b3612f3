// The scheme functions: the active scheme, enumeration, duplication and deletion.
#include <cstring>

#include "emu/power.h"
#include "emu/registry.h"
#include "powrprof_state.h"
#include "powrprof_store.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_powrprof.h"

using emu::powrprof::Line;
using namespace emu::powrprof_impl;

namespace {

// True for a pointer to one particular scheme. The GUID that stands for all schemes is refused,
// since the callers act on a single one. Whether the scheme exists is a separate check with its
// own error.
bool IsScheme(const GUID* scheme) { return scheme && *scheme != ALL_POWERSCHEMES_GUID; }

// A copy reads as its source did, also where the source fell back to its own
// defaults, which the copy's GUID has none of.
void CopyEffectiveValues(const GUID& from, const GUID& to) {
  // Walks the whole catalog for both power lines and writes out what the source effectively uses.
  // If the source only inherits 1200 seconds for the hard disk, the copy gets 1200 as a value of
  // its own. A setting without an effective value is skipped.
  for (const GUID& subgroup : CatalogSubgroups())
    for (const GUID& setting : CatalogSettings(subgroup))
      for (Line line : {Line::Ac, Line::Dc})
        if (auto value = EffectiveValue(line, from, subgroup, setting))
          emu::powrprof::SetSchemeValue(line, to, subgroup, setting, *value);
}

}  // namespace

// On success the caller owns the returned GUID and frees it with LocalFree. On failure the
// caller's pointer is left as it was.
DWORD WINAPI PowerGetActiveScheme(HKEY, GUID** ActivePolicyGuid) {
  CallScope call("PowerGetActiveScheme", nullptr, nullptr, nullptr);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!ActivePolicyGuid) return call.Done(ERROR_INVALID_PARAMETER);
  auto active = ActiveScheme();
  if (!active) return call.Done(ERROR_FILE_NOT_FOUND);
  auto* copy = static_cast<GUID*>(LocalAlloc(LMEM_FIXED, sizeof(GUID)));
  if (!copy) return call.Done(ERROR_NOT_ENOUGH_MEMORY);
  *copy = *active;
  *ActivePolicyGuid = copy;
  return call.Done(ERROR_SUCCESS);
}

DWORD WINAPI PowerSetActiveScheme(HKEY, const GUID* SchemeGuid) {
  CallScope call("PowerSetActiveScheme", SchemeGuid, nullptr, nullptr);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!IsScheme(SchemeGuid)) return call.Done(ERROR_INVALID_PARAMETER);
  // Checked ahead of the change, so an unknown scheme is told apart from a change that was
  // refused.
  if (!SchemeExists(*SchemeGuid)) return call.Done(ERROR_FILE_NOT_FOUND);
  return call.Done(emu::power::SetActiveScheme(KeyName(*SchemeGuid)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
}

// Answers one GUID per call; a caller counts Index up from 0 until ERROR_NO_MORE_ITEMS. The list
// is fetched again for each call, so adding or deleting a scheme in between can shift the
// positions.
DWORD WINAPI PowerEnumerate(HKEY, const GUID* SchemeGuid, const GUID* SubGroupOfPowerSettingsGuid,
                            POWER_DATA_ACCESSOR AccessFlags, ULONG Index, UCHAR* Buffer, LPDWORD BufferSize) {
  CallScope call("PowerEnumerate", SchemeGuid, SubGroupOfPowerSettingsGuid, nullptr);
  call.SetValue(Index);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!BufferSize) return call.Done(ERROR_INVALID_PARAMETER);
  std::vector<GUID> items;
  switch (AccessFlags) {
    case ACCESS_SCHEME:
      items = Schemes();
      break;
    case ACCESS_SUBGROUP:
      // The scheme is optional and only has to exist if given. Subgroups and settings come from
      // the catalog, which the schemes share, so it does not alter the list.
      if (SchemeGuid && !SchemeExists(*SchemeGuid)) return call.Done(ERROR_FILE_NOT_FOUND);
      items = CatalogSubgroups();
      break;
    case ACCESS_INDIVIDUAL_SETTING: {
      if (SchemeGuid && !SchemeExists(*SchemeGuid)) return call.Done(ERROR_FILE_NOT_FOUND);
      const GUID& subgroup = SubgroupOrNone(SubGroupOfPowerSettingsGuid);
      if (!emu::registry::KeyExists(emu::powrprof::SubgroupKey(subgroup))) return call.Done(ERROR_FILE_NOT_FOUND);
      items = CatalogSettings(subgroup);
      break;
    }
    default:
      return call.Done(ERROR_INVALID_PARAMETER);
  }
  // Comes before the size query, so a query past the end reports the end of the list and not a
  // needed size.
  if (Index >= items.size()) return call.Done(ERROR_NO_MORE_ITEMS);
  // Unlike the read functions, a size query here answers that more room is needed.
  if (!Buffer) {
    *BufferSize = sizeof(GUID);
    return call.Done(ERROR_MORE_DATA);
  }
  return call.Done(CopyOut(&items[Index], sizeof(GUID), Buffer, BufferSize));
}

// DestinationSchemeGuid works both ways. If it points to a GUID, the copy gets that GUID and the
// pointer stays unchanged; if it points to null, a new GUID is made and handed back in memory the
// caller frees with LocalFree.
DWORD WINAPI PowerDuplicateScheme(HKEY, const GUID* SourceSchemeGuid, GUID** DestinationSchemeGuid) {
  CallScope call("PowerDuplicateScheme", SourceSchemeGuid, nullptr, nullptr);
  if (auto injected = call.Injected()) return call.Done(*injected);
  if (!IsScheme(SourceSchemeGuid) || !DestinationSchemeGuid) return call.Done(ERROR_INVALID_PARAMETER);
  if (!SchemeExists(*SourceSchemeGuid)) return call.Done(ERROR_FILE_NOT_FOUND);
  GUID destination;
  if (*DestinationSchemeGuid) {
    destination = **DestinationSchemeGuid;
    if (destination == ALL_POWERSCHEMES_GUID) return call.Done(ERROR_INVALID_PARAMETER);
    if (SchemeExists(destination)) return call.Done(ERROR_ALREADY_EXISTS);
  } else {
    do CoCreateGuid(&destination);
    while (SchemeExists(destination));
  }
  // Allocated before the registry is touched, so running out of memory leaves no scheme behind.
  GUID* allocated = nullptr;
  if (!*DestinationSchemeGuid) {
    allocated = static_cast<GUID*>(LocalAlloc(LMEM_FIXED, sizeof(GUID)));
    if (!allocated) return call.Done(ERROR_NOT_ENOUGH_MEMORY);
    *allocated = destination;
  }
  // A copy that fails may have written part of the tree, so the destination is removed again.
  // LocalFree accepts the null left when the caller supplied the GUID.
  if (!CopyKeyTree(SchemeKey(*SourceSchemeGuid), SchemeKey(destination))) {
    emu::power::RemoveScheme(KeyName(destination));
    LocalFree(allocated);
    return call.Done(ERROR_ACCESS_DENIED);
  }
  CopyEffectiveValues(*SourceSchemeGuid, destination);
  // Set last, so a failed call never hands out a pointer.
  if (allocated) *DestinationSchemeGuid = allocated;
  return call.Done(ERROR_SUCCESS);
}

DWORD WINAPI PowerDeleteScheme(HKEY, const GUID* SchemeGuid) {
  CallScope call("PowerDeleteScheme", SchemeGuid, nullptr, nullptr);
  if (auto injected = call.Injected()) return call.Done(*injected);
  // The all-schemes GUID is refused here, so one call cannot delete everything.
  if (!IsScheme(SchemeGuid)) return call.Done(ERROR_INVALID_PARAMETER);
  if (!SchemeExists(*SchemeGuid)) return call.Done(ERROR_FILE_NOT_FOUND);
  // The scheme in use cannot go; the caller activates another first.
  if (ActiveScheme() == *SchemeGuid) return call.Done(ERROR_ACCESS_DENIED);
  return call.Done(emu::power::RemoveScheme(KeyName(*SchemeGuid)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
}
