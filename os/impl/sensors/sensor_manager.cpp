// The platform's sensor manager: a built-in in-process class that lists the
// machine's sensors by type.
#include <cstring>
#include <mutex>

#include "com/builtin_servers.h"
#include "emu/com.h"
#include "emu/machine.h"
#include "emu/sensors.h"

namespace emu::sensors {
namespace {

// A sensor is known by its position in the list. Entries are only appended or all cleared
// together, so an index keeps its meaning until the next reset.
struct Sensors {
  std::mutex lock;
  std::vector<Sensor> list;
};

// Built on first use, so it is ready even when it is called during another module's static
// initialization.
Sensors& TheSensors() {
  static Sensors sensors;
  return sensors;
}

// Returns a copy, so callers work on it without holding the lock. An index left over from before a
// reset falls outside the list and gives a default Sensor instead of an error.
Sensor SensorAt(size_t index) {
  Sensors& s = TheSensors();
  std::lock_guard<std::mutex> guard(s.lock);
  return index < s.list.size() ? s.list[index] : Sensor{};
}

// For objects that answer to IUnknown alone; any other interface id gets E_NOINTERFACE and a null
// *ppv. The added reference belongs to the caller.
template <class Interface>
HRESULT AnswerUnknown(Interface* self, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
  self->AddRef();
  *ppv = static_cast<IUnknown*>(self);
  return S_OK;
}

// Keeps the lux value from the moment GetData was called; a later SetLux shows up only in a new
// report.
class DataReport : public ComObject<ISensorDataReport> {
 public:
  explicit DataReport(float lux) : m_lux(lux) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return AnswerUnknown(this, riid, ppv); }
  HRESULT STDMETHODCALLTYPE GetSensorValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    // Done before the key is looked at, so a failed call leaves an empty value. Whatever the
    // caller had in it is overwritten, not freed.
    PropVariantInit(value);
    // A property key is a GUID plus a number, and both have to match.
    if (!IsEqualGUID(key.fmtid, SENSOR_DATA_TYPE_LIGHT_LEVEL_LUX.fmtid) ||
        key.pid != SENSOR_DATA_TYPE_LIGHT_LEVEL_LUX.pid) {
      return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    value->vt = VT_R4;
    value->fltVal = m_lux;
    return S_OK;
  }

 private:
  // Private, so outside code can neither delete the object nor put it on the stack; it ends
  // through its reference count.
  ~DataReport() override = default;
  const float m_lux;
};

bool SameKey(REFPROPERTYKEY a, REFPROPERTYKEY b) { return IsEqualGUID(a.fmtid, b.fmtid) && a.pid == b.pid; }

// A view of the machine's sensor at an index: it reads the sensor as it is now.
class SensorObject : public ComObject<ISensor> {
 public:
  explicit SensorObject(size_t index) : m_index(index) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return AnswerUnknown(this, riid, ppv); }
  HRESULT STDMETHODCALLTYPE GetProperty(REFPROPERTYKEY key, PROPVARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    PropVariantInit(value);
    // One copy serves the whole call, so the test for a property and the value returned come from
    // the same state.
    const Sensor sensor = SensorAt(m_index);
    // A connection type that is not readable falls through to ERROR_NOT_FOUND, the same answer as
    // for an unknown key.
    if (SameKey(key, SENSOR_PROPERTY_CONNECTION_TYPE) && sensor.connectionReadable) {
      value->vt = VT_UI4;
      value->ulVal = sensor.connectionType;
      return S_OK;
    }
    if (SameKey(key, SENSOR_PROPERTY_LIGHT_RESPONSE_CURVE) && sensor.curve.has_value()) {
      const std::vector<BYTE>& bytes = *sensor.curve;
      // An empty curve still gets one byte, so the caller sees a non-null pointer with a count of
      // zero. The memory passes to the caller, who frees it with PropVariantClear.
      auto* elements = static_cast<BYTE*>(CoTaskMemAlloc(bytes.empty() ? 1 : bytes.size()));
      if (elements == nullptr) return E_OUTOFMEMORY;
      if (!bytes.empty()) std::memcpy(elements, bytes.data(), bytes.size());
      // Set only after the allocation has worked, so the value is still empty when E_OUTOFMEMORY
      // is returned.
      value->vt = VT_VECTOR | VT_UI1;
      value->caub.cElems = static_cast<ULONG>(bytes.size());
      value->caub.pElems = elements;
      return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  }
  HRESULT STDMETHODCALLTYPE GetData(ISensorDataReport** report) override {
    if (report == nullptr) return E_POINTER;
    *report = nullptr;
    const Sensor sensor = SensorAt(m_index);
    // A sensor without reports gives an error and leaves *report null. So does an index that is
    // out of range if a default Sensor has reports off.
    if (!sensor.reports) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    *report = new DataReport(sensor.lux);
    return S_OK;
  }

 private:
  ~SensorObject() override = default;
  const size_t m_index;
};

// The result of one query, fixed when it was made: sensors added later do not appear. GetAt
// creates a new object each time, so two calls with the same index give different pointers to the
// same sensor.
class Collection : public ComObject<ISensorCollection> {
 public:
  explicit Collection(std::vector<size_t> indexes) : m_indexes(std::move(indexes)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { return AnswerUnknown(this, riid, ppv); }
  HRESULT STDMETHODCALLTYPE GetAt(ULONG index, ISensor** sensor) override {
    if (sensor == nullptr) return E_POINTER;
    *sensor = nullptr;
    if (index >= m_indexes.size()) return E_INVALIDARG;
    *sensor = new SensorObject(m_indexes[index]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<ULONG>(m_indexes.size());
    return S_OK;
  }

 private:
  ~Collection() override = default;
  const std::vector<size_t> m_indexes;
};

class Manager : public ComObject<ISensorManager> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_ISensorManager)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<ISensorManager*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSensorsByType(REFGUID type, ISensorCollection** sensors) override {
    if (sensors == nullptr) return E_POINTER;
    *sensors = nullptr;
    std::vector<size_t> indexes;
    {
      Sensors& s = TheSensors();
      std::lock_guard<std::mutex> guard(s.lock);
      // Collects positions in the whole list. If the first and third of three sensors match, the
      // indexes are 0 and 2, and GetAt(1) on the collection leads to sensor 2.
      for (size_t i = 0; i < s.list.size(); ++i) {
        if (IsEqualGUID(s.list[i].type, type)) indexes.push_back(i);
      }
    }
    // No match is an error, not an empty collection, so a collection handed out here has at least
    // one entry.
    if (indexes.empty()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    *sensors = new Collection(std::move(indexes));
    return S_OK;
  }

 private:
  ~Manager() override = default;
};

HRESULT CreateManager(REFIID riid, void** ppv) {
  auto* manager = new Manager;
  const HRESULT hr = manager->QueryInterface(riid, ppv);
  // Gives up the creator's reference. After a successful query the caller's own reference remains;
  // after a failed one nothing holds the object and it goes away.
  manager->Release();
  return hr;
}

void RegisterManager() { emu::com::RegisterBuiltInServer(CLSID_SensorManager, CLSCTX_INPROC_SERVER, CreateManager); }

// Registers the class at load, along with a reset that empties the list and registers the class
// again, which undoes RemoveSensorManager. The inner block lets go of the list lock before
// RegisterManager runs, so the two are not nested.
const bool kRegistered = [] {
  RegisterManager();
  emu::RegisterArea({.name = "sensors", .rank = 0, .reset = [] {
                       {
                         Sensors& s = TheSensors();
                         std::lock_guard<std::mutex> guard(s.lock);
                         s.list.clear();
                       }
                       RegisterManager();
                     }});
  return true;
}();

}  // namespace

// The order of the calls sets the index that SetLux expects: the first sensor after a reset is 0.
void AddSensor(const Sensor& sensor) {
  Sensors& s = TheSensors();
  std::lock_guard<std::mutex> guard(s.lock);
  s.list.push_back(sensor);
}

// An index outside the list is ignored without a sign to the caller.
void SetLux(size_t index, float lux) {
  Sensors& s = TheSensors();
  std::lock_guard<std::mutex> guard(s.lock);
  if (index < s.list.size()) s.list[index].lux = lux;
}

// Until the next reset, which registers the manager again.
void RemoveSensorManager() { emu::com::RemoveServer(CLSID_SensorManager); }

}  // namespace emu::sensors

// Only zeroes the structure, which makes it VT_EMPTY. A value that owns memory has to go through
// PropVariantClear instead.
void PropVariantInit(PROPVARIANT* pvar) {
  if (pvar != nullptr) std::memset(pvar, 0, sizeof(*pvar));
}

HRESULT PropVariantClear(PROPVARIANT* pvar) {
  if (pvar == nullptr) return S_OK;
  // The byte vector is the one type the sensor objects hand out with memory behind it; their
  // numbers sit in the structure itself. Zeroing afterwards makes a second clear harmless, as the
  // type no longer matches.
  if (pvar->vt == (VT_VECTOR | VT_UI1)) CoTaskMemFree(pvar->caub.pElems);
  PropVariantInit(pvar);
  return S_OK;
}
