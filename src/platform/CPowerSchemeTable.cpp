#include "platform/CPowerSchemeTable.h"

#include "platform/CGuidArray.h"
#include "platform/CRegistryOfVista.h"
#include "platform/GuidTextAndMarkers.h"

namespace {
constexpr DWORD kNoIndex = 0xFFFFFFFF;
}  // namespace

CPowerSchemeTable& CPowerSchemeTable::GetInstance() {
  static CPowerSchemeTable instance;
  return instance;
}

CPowerSchemeTable::CPowerSchemeTable() = default;
CPowerSchemeTable::~CPowerSchemeTable() = default;

void CPowerSchemeTable::BuildMap(CSchemeIndexMap& map) const {
  map.RemoveAll();
  const CRegistryOfVista& registry = CRegistryOfVista::GetInstance();
  CGuidArray schemes;
  registry.EnumSchemes(schemes);
  for (INT_PTR i = 0; i < schemes.GetSize(); ++i) {
    const CGuid& scheme = *schemes.GetAt(i);
    map.SetAt(registry.ReadSchemeID(scheme), scheme);
  }
}

DWORD CPowerSchemeTable::GuidToIndex(const CGuid& scheme) const {
  CSchemeIndexMap map;
  BuildMap(map);
  DWORD index = 0;
  CGuid mapped;
  for (POSITION position = map.GetStartPosition(); position != nullptr;) {
    map.GetNextAssoc(position, index, mapped);
    if (mapped == scheme) return index;
  }
  return kNoIndex;
}

CGuid CPowerSchemeTable::IndexToGuid(DWORD index) const {
  // The schemes without an index are kept under "no index"; asking for no
  // index must not pick one of them.
  if (index == kNoIndex) return MissingSchemeGuid();
  CSchemeIndexMap map;
  BuildMap(map);
  CGuid scheme;
  return map.Lookup(index, scheme) ? scheme : MissingSchemeGuid();
}
