#include "driver/BatteryLifeReport.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "batterylife/CExtremeBatteryLife.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "win_string.h"

namespace {

// The mode walks its groups in this order.
constexpr const char* kGroupNames[] = {"desktop", "display", "wireless", "other"};

void DescribeItem(std::string& text, const char* group, CExtremeBatteryLifeItem& item) {
  char line[256];
  std::snprintf(line, sizeof(line), "%s %s: capable %u, enabled %u, estimable %u, result %u, saved power %u\n", group,
                ToUtf8(item.GetValueName()).c_str(), static_cast<unsigned>(item.IsCapable()),
                static_cast<unsigned>(item.IsEnabled()), static_cast<unsigned>(item.IsEstimable()),
                static_cast<unsigned>(item.GetResult()), static_cast<unsigned>(item.GetSavedPower()));
  text += line;
}

std::string ValueText(DWORD type, const BYTE* data, DWORD bytes) {
  if (type == REG_DWORD && bytes == sizeof(DWORD)) {
    DWORD value = 0;
    std::memcpy(&value, data, sizeof(value));
    return std::to_string(value);
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    std::u16string textValue(bytes / sizeof(WCHAR), u'\0');
    std::memcpy(textValue.data(), data, textValue.size() * sizeof(WCHAR));
    while (!textValue.empty() && textValue.back() == u'\0') textValue.pop_back();
    return "\"" + ToUtf8(textValue) + "\"";
  }
  return "(" + std::to_string(bytes) + " bytes of type " + std::to_string(type) + ")";
}

// Every value under the per-user "Original" key, in the key's order.
void DescribeOriginals(std::string& text) {
  text += "saved under Original:\n";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kEblOriginalKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    text += "  (nothing)\n";
    return;
  }
  DWORD count = 0;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256] = {};
    DWORD nameLength = 256;
    BYTE data[1024] = {};
    DWORD bytes = sizeof(data);
    DWORD type = REG_NONE;
    const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &bytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;
    const std::string shown = nameLength == 0 ? "(scheme)" : ToUtf8(std::u16string_view(name, nameLength));
    text += "  " + shown + " = " + ValueText(type, data, bytes) + "\n";
    ++count;
  }
  RegCloseKey(key);
  if (count == 0) text += "  (nothing)\n";
}

}  // namespace

std::string DescribeBatteryLifeItems(CExtremeBatteryLife& mode) {
  std::string text;
  for (INT_PTR g = 0; g < mode.GetGroupCount(); ++g) {
    CExtremeBatteryLifeGroup* group = mode.GetGroup(g);
    const char* groupName = g < 4 ? kGroupNames[g] : "group";
    if (group->GetItemCount() == 0) text += std::string(groupName) + ": no items\n";
    for (INT_PTR i = 0; i < group->GetItemCount(); ++i) DescribeItem(text, groupName, *group->GetItem(i));
  }
  DescribeOriginals(text);
  return text;
}

ItemEnableResult EnableBatteryLifeItem(CExtremeBatteryLife& mode, LPCWSTR name, DWORD value) {
  if (name == nullptr) return ItemEnableResult::NoSuchItem;
  for (INT_PTR g = 0; g < mode.GetGroupCount(); ++g) {
    CExtremeBatteryLifeGroup* group = mode.GetGroup(g);
    for (INT_PTR i = 0; i < group->GetItemCount(); ++i) {
      CExtremeBatteryLifeItem* item = group->GetItem(i);
      if (std::u16string_view(item->GetValueName()) != std::u16string_view(name)) continue;
      return item->SetEnabled(value) ? ItemEnableResult::Written : ItemEnableResult::NotCapable;
    }
  }
  return ItemEnableResult::NoSuchItem;
}
