// The notebook's ambient-light sensor as the platform's sensor manager shows it.
#include <gtest/gtest.h>

#include <string>

#include "atl_comcli.h"
#include "notebook/light_sensor.h"
#include "notebook/state_keys.h"
#include "win_sensors.h"

namespace {

// Fetches a new report on each call, so the value is the one the sensor gives at that moment. The
// type is checked because fltVal is the valid member for VT_R4.
float ReadLux(ISensor* sensor) {
  CComPtr<ISensorDataReport> report;
  EXPECT_EQ(sensor->GetData(&report), S_OK);
  PROPVARIANT value;
  EXPECT_EQ(report->GetSensorValue(SENSOR_DATA_TYPE_LIGHT_LEVEL_LUX, &value), S_OK);
  EXPECT_EQ(value.vt, VT_R4);
  return value.fltVal;
}

TEST(NotebookLightSensor, TheManagerListsItAndTheLuxKeyMovesIt) {
  // COM must be initialized on this thread before CoCreateInstance can create the manager.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  CComPtr<ISensorManager> manager;
  ASSERT_EQ(CoCreateInstance(CLSID_SensorManager, nullptr, CLSCTX_INPROC_SERVER, IID_ISensorManager,
                             reinterpret_cast<void**>(&manager)),
            S_OK);
  CComPtr<ISensorCollection> none;
  // With no sensor installed the manager still works. It answers "not found" and leaves the
  // collection pointer null.
  EXPECT_EQ(manager->GetSensorsByType(SENSOR_TYPE_AMBIENT_LIGHT, &none), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_FALSE(none);

  // Installed after the manager was created, so the same manager object has to pick up the new
  // sensor.
  notebook::InstallLightSensor({.installed = true, .lux = 120, .curve = {{0, 40}, {500, 90}}});
  CComPtr<ISensorCollection> sensors;
  ASSERT_EQ(manager->GetSensorsByType(SENSOR_TYPE_AMBIENT_LIGHT, &sensors), S_OK);
  ULONG count = 0;
  ASSERT_EQ(sensors->GetCount(&count), S_OK);
  ASSERT_EQ(count, 1u);
  CComPtr<ISensor> sensor;
  ASSERT_EQ(sensors->GetAt(0, &sensor), S_OK);

  PROPVARIANT curve;
  ASSERT_EQ(sensor->GetProperty(SENSOR_PROPERTY_LIGHT_RESPONSE_CURVE, &curve), S_OK);
  EXPECT_EQ(curve.vt, VT_VECTOR | VT_UI1);
  // The curve arrives as a counted byte array. It is copied into a vector here, before the clear
  // below frees it.
  EXPECT_EQ(std::vector<BYTE>(curve.caub.pElems, curve.caub.pElems + curve.caub.cElems),
            notebook::CurveBytes({{0, 40}, {500, 90}}));
  PropVariantClear(&curve);
  EXPECT_EQ(curve.vt, VT_EMPTY);

  EXPECT_EQ(ReadLux(sensor), 120.0F);
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("light.lux", "800", error)) << error;
  EXPECT_EQ(ReadLux(sensor), 800.0F) << "a sensor object reads the sensor as it is now";
  // 100001 is a plain number and is refused too, so the key also has an upper limit.
  for (const char* bad : {"-1", "bright", "", "100001"}) EXPECT_FALSE(notebook::SetStateKey("light.lux", bad, error));
  CoUninitialize();
}

}  // namespace
