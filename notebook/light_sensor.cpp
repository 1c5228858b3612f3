/*
 * Adds the configured light sensor to the emulated sensor manager and registers a state key that
 * reads and changes its level.
 */
#include "light_sensor.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include "emu/sensors.h"
#include "state_keys.h"

namespace notebook {
namespace {

void AppendWord(std::vector<BYTE>& bytes, DWORD word) {
  BYTE raw[4];
  std::memcpy(raw, &word, sizeof(raw));
  bytes.insert(bytes.end(), raw, raw + sizeof(raw));
}

// The sensor is the machine's first; the key keeps its level in whole lux.
StateKey LuxKey(DWORD initial) {
  // The getter and the setter share this value, which has to outlive the call that creates them.
  auto lux = std::make_shared<std::atomic<DWORD>>(initial);
  StateKey k;
  k.key = "light.lux";
  k.help = "ambient light at the built-in sensor in lux, a whole number";
  k.get = [lux] { return std::to_string(lux->load()); };
  k.set = [lux](const std::string& text, std::string& error) {
    DWORD value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "300x"; a
    // sign, an empty text or an overflow sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || value > 100000) {
      error = "light.lux takes a whole number of lux up to 100000, not '" + text + "'";
      return false;
    }
    *lux = value;
    emu::sensors::SetLux(0, static_cast<float>(value));
    return true;
  };
  return k;
}

}  // namespace

// Each point takes 8 bytes: {100, 80} becomes 64 00 00 00 50 00 00 00.
std::vector<BYTE> CurveBytes(const std::vector<std::pair<DWORD, DWORD>>& points) {
  std::vector<BYTE> bytes;
  for (const auto& [lux, percent] : points) {
    AppendWord(bytes, lux);
    AppendWord(bytes, percent);
  }
  return bytes;
}

void InstallLightSensor(const LightSensorConfig& config) {
  if (!config.installed) return;
  emu::sensors::Sensor sensor;
  sensor.connectionType = config.connectionType;
  sensor.lux = static_cast<float>(config.lux);
  // Without points the property stays unset instead of becoming an empty array.
  if (!config.curve.empty()) sensor.curve = CurveBytes(config.curve);
  emu::sensors::AddSensor(sensor);
  RegisterStateKey(LuxKey(config.lux));
}

}  // namespace notebook
