/*
 * Keeps a hidden window whose extra bytes carry four 32-bit words, and offers each word as a state
 * key. The window is the only store: reads and writes look it up again by class and title, so no
 * handle is cached that could go stale. The kWords table drives both the keys and the check on
 * which indexes may be written. The keys are registered only by an install that creates the
 * window.
 */
#include "notebook/background_window.h"

#include <cstdio>
#include <string>

#include "notebook/key_value_text.h"
#include "notebook/state_keys.h"

namespace notebook {
namespace {

struct Word {
  int index;
  const char* key;
  const char* help;
};
constexpr Word kWords[] = {
    {0, "bkgnd.word0", "background window word 0: charge-stop line and kind, bits 0-12 battery 1, 16-28 battery 2"},
    {16, "bkgnd.word16", "background window word 16: summary values, bytes 0-1 battery 1, 2-3 battery 2"},
    {40, "bkgnd.word40", "background window word 40: monitor state, low 16 bits battery 1, high 16 bits battery 2"},
    {136, "bkgnd.word136", "background window word 136: background state, bits 0-1 battery 1, 2-3 battery 2"},
};
// GetWindowLongPtrW reads 8 bytes at an index, so the last word needs room for them.
constexpr size_t kExtraBytes = 136 + sizeof(LONG_PTR);

bool IsWord(int index) {
  for (const Word& word : kWords)
    if (word.index == index) return true;
  return false;
}

// Joins four bytes, lowest first: 04 00 04 00 at index 40 gives 0x00040004. A missing window reads
// as 0, the same as a word that holds zero. The index must come from kWords, which keeps index + 3
// inside the extra bytes.
DWORD ReadWord(int index) {
  HWND window = BackgroundWindow();
  if (!window) return 0;
  const std::vector<BYTE> bytes = emu::user::ExtraBytes(window);
  DWORD value = 0;
  for (size_t i = 0; i < sizeof(DWORD); ++i) value |= static_cast<DWORD>(bytes[index + i]) << (8 * i);
  return value;
}

void RegisterWordKey(const Word& word) {
  RegisterStateKey({word.key, word.help,
                    [index = word.index] {
                      char text[16];
                      std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(ReadWord(index)));
                      return std::string(text);
                    },
                    [index = word.index](const std::string& value, std::string& error) {
                      const auto parsed = ParseUnsigned(value, 0xFFFFFFFFu);
                      if (!parsed) {
                        error = "expected a 32-bit number (decimal or 0x hex)";
                        return false;
                      }
                      // The index comes from kWords and so passes IsWord, which leaves the window
                      // as the thing to report.
                      if (!SetBackgroundWindowWord(index, static_cast<DWORD>(*parsed))) {
                        error = "the background window is not there";
                        return false;
                      }
                      return true;
                    }});
}

}  // namespace

void InstallBackgroundWindow(const BackgroundWindowConfig& config) {
  // The old window goes first, even when the new configuration has none; otherwise a lookup by
  // name could still find it.
  if (HWND old = BackgroundWindow()) emu::user::RemoveWindow(old);
  if (!config.present) return;
  emu::user::WindowSpec definition;
  definition.className = kBackgroundWindowName;
  definition.title = kBackgroundWindowName;
  definition.extraBytes = kExtraBytes;
  // The background process keeps its window hidden.
  definition.visible = false;
  HWND window = emu::user::RegisterWindow(std::move(definition));
  emu::user::SetExtraDword(window, 0, config.chargeStopWord);
  emu::user::SetExtraDword(window, 16, config.summaryWord);
  emu::user::SetExtraDword(window, 40, config.monitorStateWord);
  emu::user::SetExtraDword(window, 136, config.backgroundStateWord);
  for (const Word& word : kWords) RegisterWordKey(word);
}

HWND BackgroundWindow() { return FindWindowW(kBackgroundWindowName, kBackgroundWindowName); }

bool SetBackgroundWindowWord(int index, DWORD value) {
  HWND window = BackgroundWindow();
  return window && IsWord(index) && emu::user::SetExtraDword(window, static_cast<size_t>(index), value);
}

std::vector<emu::user::PostedMessage> BackgroundWindowMessages() {
  std::vector<emu::user::PostedMessage> mine;
  HWND window = BackgroundWindow();
  // The null test matters when the window is missing: without it, messages posted to no window
  // would match the null handle and be returned.
  for (const auto& message : emu::user::PostedMessages())
    if (message.window && message.window == window) mine.push_back(message);
  return mine;
}

}  // namespace notebook
