// What the controller keeps of one power scheme: its name, whether it may be
// changed, its four timeouts and the AC/DC values of the twelve extension items.
#pragma once
#include "windows.h"

struct SchemeRecord {
  static constexpr DWORD kNameChars = 64;
  // Value slots: the timeouts first, then the items' pairs in this order of places.
  enum Slot : int {
    kStandbyAc = 0,
    kStandbyDc,
    kDiskAc,
    kDiskDc,
    kDisplayAc,
    kDisplayDc,
    kHibernateAc,
    kHibernateDc,
    kFirstItem
  };
  static constexpr int kItemOrder[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
  static constexpr int kValueCount = kFirstItem + 2 * 12;
  static_assert(kValueCount == 32);

  // The AC slot of an item place; its DC slot follows.
  static int ItemSlot(int place);

  DWORD index = 0;
  WCHAR name[kNameChars] = {};
  DWORD prohibitModification = 0;
  DWORD values[kValueCount] = {};
};

// The four timeouts of a scheme's policy: an idle action of hibernate makes the
// idle timeout the hibernate timeout and leaves standby 0.
void FillSchemeTimeouts(const POWER_POLICY& policy, SchemeRecord& record);
