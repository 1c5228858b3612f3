#include "platform/GuidTextAndMarkers.h"

CString GuidToString(const GUID& guid) {
  WCHAR text[64] = {};
  StringFromGUID2(guid, text, 64);
  CString result(text);
  result.Remove(u'{');
  result.Remove(u'}');
  return result;
}

CGuid StringToGuid(LPCWSTR text) {
  CString copy(text);
  if (copy.IsEmpty()) return CGuid();
  copy.Remove(u'{');
  copy.Remove(u'}');
  GUID parsed = GUID_NULL;
  if (UuidFromStringW(copy, &parsed) != ERROR_SUCCESS) return CGuid();
  return CGuid(parsed);
}

// Function-local statics, so that objects made during other files' static
// initialization already see the values; touching them below sets them
// before the module's entry point runs.
const CGuid& MissingSchemeGuid() {
  static const CGuid marker = StringToGuid(u"E582A8A4-BDAC-4FAD-BE3A-E488DC6475F2");
  return marker;
}

const CGuid& NoGuid() {
  static const CGuid marker = StringToGuid(u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75");
  return marker;
}

namespace {
const bool markersSet = (MissingSchemeGuid(), NoGuid(), true);
}  // namespace
