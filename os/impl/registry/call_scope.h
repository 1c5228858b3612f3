// One registry call on its way through the monitor.
#pragma once
#include <optional>
#include <string>

#include "registry/key_path.h"
#include "win_types.h"

namespace emu::registry_impl {

// One registry call on its way: names its key and value, checks injected
// failures, and logs the result.
class CallScope {
 public:
  explicit CallScope(const char* function) : function_(function) {}
  void SetKey(const KeyPath& key);
  void SetKeyText(std::u16string text) { keyText_ = std::move(text); }
  void SetValueName(LPCWSTR name) { valueName_ = name ? name : u""; }
  std::optional<LONG> Injected(bool keyFailuresApply = true);
  LONG Done(LONG result);

 private:
  const char* function_;
  std::optional<KeyPath> key_;
  std::u16string keyText_;
  std::u16string valueName_;
};

}  // namespace emu::registry_impl
