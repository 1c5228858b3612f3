// A battery-life item whose every answer a test sets, and a group that holds
// such items, to show what the group and the mode do with their items.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "batterylife/CExtremeBatteryLifeGroup.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "emu/registry.h"

namespace battery_life_fakes {

inline const std::u16string kUserKey = std::u16string(u"HKCU\\") + kEblKey;
inline const std::u16string kUserResultKey = std::u16string(u"HKCU\\") + kEblResultKey;
inline const std::u16string kUserOriginalKey = std::u16string(u"HKCU\\") + kEblOriginalKey;

// What the fake items were asked, in order: "Save A", "Apply A", "Restore A", "Build A".
inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

class FakeItem : public CExtremeBatteryLifeItem {
 public:
  FakeItem() = default;

  std::u16string name = u"Fake";
  bool capable = true;
  bool estimable = true;
  DWORD power = 0;
  bool saves = true;
  bool applies = true;
  bool restores = true;
  // Runs inside Apply before it answers (to block or throw there).
  std::function<void()> duringApply;

  BOOL IsCapable() override { return capable; }
  BOOL IsEstimable() override { return estimable; }
  DWORD GetSavedPower() override { return estimable ? power : 0; }
  BOOL SaveOriginal() override {
    Log("Save");
    return saves;
  }
  BOOL Apply() override {
    if (!IsEnabled()) return TRUE;
    Log("Apply");
    if (duringApply) duringApply();
    return applies;
  }
  BOOL Restore() override {
    Log("Restore");
    return restores;
  }
  LPCWSTR GetValueName() const override { return name.c_str(); }

  void Enable(DWORD value) { emu::registry::SetDword(kUserKey, name, value); }
  void PrimeResult(DWORD value) { emu::registry::SetDword(kUserResultKey, name, value); }

 private:
  void Log(const char* what) {
    std::string text(what);
    text += ' ';
    for (char16_t c : name) text += static_cast<char>(c);
    CallLog().push_back(text);
  }
};

class FakeGroup : public CExtremeBatteryLifeGroup {
 public:
  BOOL Refresh() override {
    ++refreshes;
    return TRUE;
  }
  FakeItem& Add(const char16_t* name, int place) {
    FakeItem* item = Build<FakeItem>(place);
    item->name = name;
    ListItems();
    return *item;
  }
  int refreshes = 0;
};

}  // namespace battery_life_fakes
