// The mapping between the product's scheme indexes and the operating system's
// scheme GUIDs, read afresh from the registry mirror on every query.
#pragma once
#include "afx.h"
#include "platform/CGuid.h"

using CSchemeIndexMap = CMap<DWORD, DWORD, CGuid, const CGuid&>;

class CPowerSchemeTable {
 public:
  // Made on first use, also when first uses arrive in parallel; keeps no state.
  static CPowerSchemeTable& GetInstance();

  CPowerSchemeTable(const CPowerSchemeTable&) = delete;
  CPowerSchemeTable& operator=(const CPowerSchemeTable&) = delete;
  virtual ~CPowerSchemeTable();

  // Index to scheme for every mirrored scheme that still exists; a later
  // scheme with the same index replaces an earlier one, and schemes without a
  // valid index go under 0xFFFFFFFF.
  void BuildMap(CSchemeIndexMap& map) const;
  // 0xFFFFFFFF when the scheme has no index.
  DWORD GuidToIndex(const CGuid& scheme) const;
  // The missing-scheme marker when no scheme has the index, and for 0xFFFFFFFF.
  CGuid IndexToGuid(DWORD index) const;

 private:
  CPowerSchemeTable();
};
