#include "radio_tool.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "emu/machine.h"
#include "emu/processes.h"
#include "program_arguments.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

struct RadioBits {
  RadioKind kind;
  const char* key;          // state key "radio.<key>"
  const char* name;
  std::u16string_view tag;  // the switch arguments "/<tag>ON" and "/<tag>OFF"
  DWORD onBit;
  DWORD lockedBit;  // one of the bits that mark the radio as unswitchable
};

constexpr RadioBits kRadios[kRadioKinds] = {
    {RadioKind::Bluetooth, "bluetooth", "Bluetooth", u"BT", 0x1, 0x2},
    {RadioKind::WirelessLan, "wireless_lan", "wireless-LAN", u"WL", 0x100, 0x200},
    {RadioKind::WirelessWan, "wireless_wan", "wireless-WAN", u"WAN", 0x10000, 0x20000},
    {RadioKind::Uwb, "uwb", "UWB", u"UWB", 0x4000000, 0x8000000},
    {RadioKind::WiMax, "wimax", "WiMAX", u"WIMAX", 0x20000000, 0x40000000},
};

struct Tool {
  std::mutex lock;
  std::array<Radio, kRadioKinds> radios{};
  DWORD runMs = 0;
  DWORD extraBits = 0;
  bool held = false;
  std::condition_variable released;
};

Tool& TheTool() {
  // Never destroyed: a run still going at exit uses it.
  static Tool& tool = *new Tool;
  return tool;
}

DWORD StatusWordLocked(const Tool& tool) {
  DWORD word = tool.extraBits;
  for (const RadioBits& bits : kRadios) {
    const Radio& radio = tool.radios[static_cast<size_t>(bits.kind)];
    if (!radio.present) word |= bits.lockedBit;
    else if (radio.on) word |= bits.onBit;
  }
  return word;
}

DWORD Run(const std::u16string& commandLine) {
  Tool& tool = TheTool();
  DWORD runMs = 0;
  {
    std::unique_lock<std::mutex> guard(tool.lock);
    tool.released.wait(guard, [&tool] { return !tool.held; });
    runMs = tool.runMs;
  }
  if (runMs != 0) Sleep(runMs);
  const std::u16string argument = commandLine.substr(ArgumentStart(commandLine));
  std::lock_guard<std::mutex> guard(tool.lock);
  if (argument == u"/GETALLSTAT") return StatusWordLocked(tool);
  for (const RadioBits& bits : kRadios) {
    const std::u16string on = u"/" + std::u16string(bits.tag) + u"ON";
    const std::u16string off = u"/" + std::u16string(bits.tag) + u"OFF";
    if (argument != on && argument != off) continue;
    Radio& radio = tool.radios[static_cast<size_t>(bits.kind)];
    if (!radio.present) return 1;
    radio.on = argument == on;
    return 0;
  }
  return 1;
}

void WritePathValue(const std::u16string& folder) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\Linkora\\Install", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("notebook: cannot create the radio tool's key");
  }
  const LONG set = RegSetValueExW(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                  static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  if (set != ERROR_SUCCESS) throw std::runtime_error("notebook: cannot write the radio tool's Path");
}

void RegisterRadioKey(const RadioBits& bits) {
  StateKey key;
  key.key = std::string("radio.") + bits.key;
  key.help = std::string(bits.name) + " radio on, 0 or 1";
  const size_t index = static_cast<size_t>(bits.kind);
  key.get = [index] {
    Tool& tool = TheTool();
    std::lock_guard<std::mutex> guard(tool.lock);
    return std::string(tool.radios[index].on ? "1" : "0");
  };
  key.set = [index, name = key.key](const std::string& value, std::string& error) {
    if (value != "0" && value != "1") {
      error = name + " takes 0 or 1, not '" + value + "'";
      return false;
    }
    Tool& tool = TheTool();
    std::lock_guard<std::mutex> guard(tool.lock);
    tool.radios[index].on = value == "1";
    return true;
  };
  RegisterStateKey(std::move(key));
}

void ResetTool() {
  Tool& tool = TheTool();
  std::lock_guard<std::mutex> guard(tool.lock);
  tool.radios = {};
  tool.runMs = 0;
  tool.extraBits = 0;
  tool.held = false;
  tool.released.notify_all();
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-radio-tool", 50, ResetTool, nullptr, nullptr});
  return true;
}();

}  // namespace

void InstallRadioTool(const RadioToolConfig& config, Files files) {
  if (!config.installed) return;
  const std::u16string program = config.folder + u"\\" + kRadioToolFile;
  if (files == Files::Put) {
    WritePathValue(config.folder);
    if (!PutFile(program, "radio tool\n")) throw std::runtime_error("notebook: cannot write the radio tool");
  }
  {
    Tool& tool = TheTool();
    std::lock_guard<std::mutex> guard(tool.lock);
    tool.radios = config.radios;
    for (Radio& radio : tool.radios) radio.on = radio.on && radio.present;
  }
  emu::processes::RegisterProgram({program, &Run});
  for (const RadioBits& bits : kRadios)
    if (config.radios[static_cast<size_t>(bits.kind)].present) RegisterRadioKey(bits);
}

DWORD RadioStatusWord() {
  Tool& tool = TheTool();
  std::lock_guard<std::mutex> guard(tool.lock);
  return StatusWordLocked(tool);
}

bool RadioOn(RadioKind kind) {
  Tool& tool = TheTool();
  std::lock_guard<std::mutex> guard(tool.lock);
  return tool.radios[static_cast<size_t>(kind)].on;
}

void SetRadioToolRunTime(DWORD milliseconds) {
  Tool& tool = TheTool();
  std::lock_guard<std::mutex> guard(tool.lock);
  tool.runMs = milliseconds;
}

void SetRadioStatusExtraBits(DWORD bits) {
  Tool& tool = TheTool();
  std::lock_guard<std::mutex> guard(tool.lock);
  tool.extraBits = bits;
}

void HoldRadioTool(bool hold) {
  Tool& tool = TheTool();
  {
    std::lock_guard<std::mutex> guard(tool.lock);
    tool.held = hold;
  }
  tool.released.notify_all();
}

}  // namespace notebook
