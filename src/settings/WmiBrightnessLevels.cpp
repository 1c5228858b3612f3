#include "settings/WmiBrightnessLevels.h"

#include <mutex>

#include "control/WmiFirstInstance.h"

namespace {

struct LevelList {
  std::mutex lock;
  CUIntArray levels;
};

LevelList& List() {
  static LevelList list;
  return list;
}

// The percentages of the display's "Level" array, in WMI's order; false when
// there is no instance or no array.
bool ReadWmiLevels(CUIntArray& levels) {
  CComPtr<ISWbemObject> brightness = GetFirstWmiInstance(u"WmiMonitorBrightness");
  VARIANT array;
  if (brightness == nullptr || !ReadWmiProperty(brightness, u"Level", array)) return false;
  bool read = false;
  LONG lower = 0;
  LONG upper = -1;
  VARTYPE elementType = VT_EMPTY;
  // The scripting objects hand arrays out as arrays of variants.
  if (array.vt == (VT_ARRAY | VT_VARIANT) && array.parray != nullptr &&
      SUCCEEDED(SafeArrayGetVartype(array.parray, &elementType)) && elementType == VT_VARIANT &&
      SUCCEEDED(SafeArrayGetLBound(array.parray, 1, &lower)) && SUCCEEDED(SafeArrayGetUBound(array.parray, 1, &upper))) {
    read = true;
    for (LONG index = lower; index <= upper; ++index) {
      VARIANT element;
      VariantInit(&element);
      VARIANT number;
      VariantInit(&number);
      if (SUCCEEDED(SafeArrayGetElement(array.parray, &index, &element)) &&
          SUCCEEDED(VariantChangeType(&number, &element, 0, VT_UI4))) {
        levels.Add(static_cast<BYTE>(number.ulVal));
      }
      VariantClear(&element);
      VariantClear(&number);
    }
  }
  VariantClear(&array);
  return read;
}

}  // namespace

CUIntArray CopyWmiBrightnessLevels() {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  CUIntArray copy;
  copy.Copy(list.levels);
  return copy;
}

void ReplaceWmiBrightnessLevels(const CUIntArray& levels) {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  list.levels.Copy(levels);
}

BOOL LoadWmiBrightnessLevels() {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  list.levels.RemoveAll();
  return ReadWmiLevels(list.levels) ? TRUE : FALSE;
}

CUIntArray CopyWmiBrightnessLevelsLoadedWhenEmpty() {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  if (list.levels.IsEmpty()) ReadWmiLevels(list.levels);
  CUIntArray copy;
  copy.Copy(list.levels);
  return copy;
}
