#include "settings/CAdaptiveBrightness.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"

namespace {

constexpr WCHAR kCurveKey[] =
    u"Software\\Microsoft\\Windows NT\\CurrentVersion\\AdaptiveDisplayBrightness\\"
    u"{23B44AF2-78CE-4943-81DF-89817E8D23FD}";
constexpr WCHAR kCurveValue[] = u"ALRPoints";
constexpr DWORD kFirstBufferSize = 800;

// Consecutive little-endian 32-bit numbers, threshold then percentage; an
// odd last number and trailing bytes are ignored.
void AppendPairs(const BYTE* data, size_t size, std::vector<UINT>& thresholds, std::vector<UINT>& percentages) {
  const size_t numbers = size / 4;
  for (size_t k = 0; k + 1 < numbers; k += 2) {
    UINT threshold = 0;
    UINT percent = 0;
    std::memcpy(&threshold, data + 4 * k, 4);
    std::memcpy(&percent, data + 4 * (k + 1), 4);
    thresholds.push_back(threshold);
    percentages.push_back(percent);
  }
}

// A curve step: a point's percentage holds from its threshold up to the next
// one; the first also below its threshold, the last from its threshold on.
UINT LookUp(const std::vector<UINT>& thresholds, const std::vector<UINT>& percentages, UINT lux) {
  const size_t n = thresholds.size();
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 && thresholds[0] > lux) return percentages[0];
    if (i == n - 1) return percentages[n - 1];
    if (thresholds[i] <= lux && thresholds[i + 1] > lux) return percentages[i];
  }
  return percentages[n - 1];
}

}  // namespace

CAdaptiveBrightness& CAdaptiveBrightness::Instance() {
  static CAdaptiveBrightness instance;
  return instance;
}

CAdaptiveBrightness::CAdaptiveBrightness() { FindAmbientLightSensor(); }

CAdaptiveBrightness::~CAdaptiveBrightness() = default;

void CAdaptiveBrightness::FindAmbientLightSensor() {
  CComPtr<ISensorManager> manager;
  if (FAILED(CoCreateInstance(CLSID_SensorManager, nullptr, CLSCTX_INPROC_SERVER, IID_ISensorManager,
                              reinterpret_cast<void**>(&manager)))) {
    return;
  }
  CComPtr<ISensorCollection> sensors;
  if (FAILED(manager->GetSensorsByType(SENSOR_TYPE_AMBIENT_LIGHT, &sensors)) || !sensors) return;
  ULONG count = 0;
  if (FAILED(sensors->GetCount(&count))) return;
  for (ULONG index = 0; index < count; ++index) {
    CComPtr<ISensor> sensor;
    if (FAILED(sensors->GetAt(index, &sensor)) || !sensor) return;
    PROPVARIANT connection;
    PropVariantInit(&connection);
    const HRESULT read = sensor->GetProperty(SENSOR_PROPERTY_CONNECTION_TYPE, &connection);
    const USHORT type = static_cast<USHORT>(connection.ulVal & 0xFFFF);
    PropVariantClear(&connection);
    if (FAILED(read)) return;
    if (type == SENSOR_CONNECTION_TYPE_PC_INTEGRATED) {
      m_sensor.Attach(sensor.Detach());
      m_found = 1;
      return;
    }
  }
}

BOOL CAdaptiveBrightness::IsAdaptiveBrightnessOn() {
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  CRegularIndexPowerSetting& adaptive = settings.GetDisplay()->m_adaptiveBrightness;
  SYSTEM_POWER_STATUS status{};
  GetSystemPowerStatus(&status);
  CIndexItem* item = status.ACLineStatus != 0 ? adaptive.GetAcItem() : adaptive.GetDcItem();
  return item->GetIndex() != 0 ? TRUE : FALSE;
}

BOOL CAdaptiveBrightness::ReadALRPoints(std::vector<UINT>& thresholds, std::vector<UINT>& percentages) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCurveKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  std::vector<BYTE> data(kFirstBufferSize);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(data.size());
  LONG query = RegQueryValueExW(key, kCurveValue, nullptr, &type, data.data(), &size);
  while (query == ERROR_MORE_DATA) {
    data.resize(data.size() * 2);
    size = static_cast<DWORD>(data.size());
    query = RegQueryValueExW(key, kCurveValue, nullptr, &type, data.data(), &size);
  }
  RegCloseKey(key);
  if (query != ERROR_SUCCESS || type != REG_BINARY) return FALSE;
  AppendPairs(data.data(), size, thresholds, percentages);
  return TRUE;
}

void CAdaptiveBrightness::ReadSensorCurve(std::vector<UINT>& thresholds, std::vector<UINT>& percentages) const {
  PROPVARIANT curve;
  PropVariantInit(&curve);
  if (SUCCEEDED(m_sensor->GetProperty(SENSOR_PROPERTY_LIGHT_RESPONSE_CURVE, &curve)) &&
      curve.vt == (VT_VECTOR | VT_UI1) && curve.caub.pElems != nullptr) {
    AppendPairs(curve.caub.pElems, curve.caub.cElems, thresholds, percentages);
  }
  PropVariantClear(&curve);
}

BOOL CAdaptiveBrightness::GetCurvePercent(UINT& percent) const {
  if (m_found == 0) return FALSE;
  CComPtr<ISensorDataReport> report;
  if (FAILED(m_sensor->GetData(&report)) || !report) return FALSE;
  PROPVARIANT reading;
  PropVariantInit(&reading);
  const HRESULT read = report->GetSensorValue(SENSOR_DATA_TYPE_LIGHT_LEVEL_LUX, &reading);
  const bool isFloat = reading.vt == VT_R4;
  const float lux = reading.fltVal;
  PropVariantClear(&reading);
  // A reading that is no number or lies beyond a 32-bit integer counts as unread.
  if (FAILED(read) || !isFloat || !(lux > -2147483648.0F && lux < 2147483648.0F)) return FALSE;
  const UINT luxValue = static_cast<UINT>(static_cast<INT>(std::trunc(lux)));

  std::vector<UINT> thresholds;
  std::vector<UINT> percentages;
  if (!ReadALRPoints(thresholds, percentages)) ReadSensorCurve(thresholds, percentages);
  if (thresholds.empty()) return FALSE;
  percent = LookUp(thresholds, percentages, luxValue);
  return TRUE;
}

UINT CAdaptiveBrightness::AdjustLevel(UINT level) const {
  if (m_found == 0) return level;
  if (!IsAdaptiveBrightnessOn()) return level;
  UINT percent = 0;
  if (!GetCurvePercent(percent)) return level;
  const double adjusted = (level / 100.0) * percent;
  // A curve from outside can ask for more than a percentage can hold.
  if (adjusted >= static_cast<double>(std::numeric_limits<UINT>::max())) return std::numeric_limits<UINT>::max();
  return static_cast<UINT>(adjusted);
}
