#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "emu/wmi.h"
#include "windows.h"
#include "win_wmi.h"

namespace {

using emu::wmi::Instance;
using emu::wmi::Property;

// Releases a COM reference at the end of a scope.
template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p != nullptr) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

struct Bstr {
  explicit Bstr(const char16_t* text) : b(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(b); }
  operator BSTR() const { return b; }
  BSTR b;
};

class WmiTest : public testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    emu::wmi::RegisterClass({u"root\\cimv2", u"Zolt_Drive", [this] {
                               ++enumerations_;
                               return drives_;
                             }});
    emu::wmi::Method setLevel{u"SetLevel", {{u"Level", BYTE{0}}, {u"Timeout", DWORD{0}}}, [this](const Instance& target, const std::vector<Property>& in, std::vector<Property>& out) {
                                calls_.push_back({target.relativePath, in});
                                out.push_back({u"ReturnValue", DWORD{0}});
                                return LONG{S_OK};
                              }};
    emu::wmi::RegisterClass({u"root\\wmi", u"Zolt_Panel", [] {
                               return std::vector<Instance>{{u"Zolt_Panel.InstanceName=\"P0\"",
                                                             {{u"Levels", DWORD{3}},
                                                              {u"Current", BYTE{40}},
                                                              {u"Level", std::vector<BYTE>{0, 50, 100}}}}};
                             },
                             {setLevel}});
  }
  void TearDown() override { CoUninitialize(); }

  IWbemServices* Connect(const char16_t* nameSpace) {
    Ref<IWbemLocator> locator;
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator)),
              S_OK);
    IWbemServices* services = nullptr;
    Bstr path(nameSpace);
    locator->ConnectServer(path, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services);
    return services;
  }

  struct Call {
    std::u16string target;
    std::vector<Property> in;
  };
  std::vector<Instance> drives_ = {
      {u"Zolt_Drive.Id=\"A\"", {{u"Drive", std::u16string(u"D:")}, {u"Loaded", true}}},
      {u"Zolt_Drive.Id=\"B\"", {{u"Drive", std::monostate{}}, {u"Loaded", false}}},
  };
  int enumerations_ = 0;
  std::vector<Call> calls_;
};

std::u16string Text(const VARIANT& v) { return v.vt == VT_BSTR ? std::u16string(v.bstrVal) : u"<not text>"; }

TEST_F(WmiTest, ConnectsToTheTwoNamespacesInEveryWrittenForm) {
  struct Case {
    const char16_t* path;
    bool connects;
  } cases[] = {{u"\\\\.\\root\\cimv2", true}, {u"ROOT\\CIMV2", true},  {u"root/wmi", true},
               {u"//./root/WMI", true},       {u"root\\other", false}, {u"\\\\server\\root\\cimv2", false}};
  for (const Case& c : cases) {
    IWbemServices* services = Connect(c.path);
    EXPECT_EQ(services != nullptr, c.connects) << ToUtf8(c.path);
    if (services != nullptr) services->Release();
  }

  emu::wmi::FailConnect(u"root\\wmi", WBEM_E_FAILED);
  EXPECT_EQ(Connect(u"\\\\.\\root\\wmi"), nullptr);
  emu::wmi::FailConnect(u"root\\wmi", S_OK);
  Ref<IWbemServices> again;
  again.p = Connect(u"root\\wmi");
  EXPECT_NE(again.p, nullptr);

  Ref<IWbemLocator> locator;
  ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<void**>(&locator)),
            S_OK);
  Bstr path(u"root\\cimv2"), user(u"someone");
  IWbemServices* services = nullptr;
  EXPECT_EQ(locator->ConnectServer(path, user, nullptr, nullptr, 0, nullptr, nullptr, &services),
            WBEM_E_LOCAL_CREDENTIALS);
}

TEST_F(WmiTest, EnumerationAsksTheProviderAfreshAndWalksOneObjectAtATime) {
  Ref<IWbemServices> services;
  services.p = Connect(u"\\\\.\\root\\cimv2");
  ASSERT_NE(services.p, nullptr);
  Bstr cls(u"zolt_drive");
  Ref<IEnumWbemClassObject> walk;
  ASSERT_EQ(services->CreateInstanceEnum(cls, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk), S_OK);
  drives_.clear();  // what was found stays with the enumerator

  std::vector<std::u16string> seen;
  for (;;) {
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    const HRESULT hr = walk->Next(WBEM_INFINITE, 1, &object, &returned);
    if (returned == 0) {
      EXPECT_EQ(hr, WBEM_S_FALSE);
      break;
    }
    EXPECT_EQ(hr, S_OK);
    VARIANT drive, loaded, path;
    CIMTYPE type = 0;
    ASSERT_EQ(object->Get(u"Drive", 0, &drive, nullptr, nullptr), S_OK);
    ASSERT_EQ(object->Get(u"LOADED", 0, &loaded, &type, nullptr), S_OK);
    ASSERT_EQ(object->Get(u"__RELPATH", 0, &path, nullptr, nullptr), S_OK);
    EXPECT_EQ(type, CIM_BOOLEAN);
    EXPECT_EQ(loaded.vt, VT_BOOL);
    seen.push_back(Text(path) + u" " + (drive.vt == VT_NULL ? u"null" : Text(drive)) +
                   (loaded.boolVal ? u" loaded" : u""));
    VARIANT missing;
    EXPECT_EQ(object->Get(u"Medium", 0, &missing, nullptr, nullptr), WBEM_E_NOT_FOUND);
    VariantClear(&drive);
    VariantClear(&path);
    object->Release();
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Zolt_Drive.Id=\"A\" D: loaded", u"Zolt_Drive.Id=\"B\" null"}));

  Ref<IEnumWbemClassObject> empty;
  ASSERT_EQ(services->CreateInstanceEnum(cls, WBEM_FLAG_FORWARD_ONLY, nullptr, &empty), S_OK);
  IWbemClassObject* none = nullptr;
  ULONG returned = 7;
  EXPECT_EQ(empty->Next(WBEM_INFINITE, 1, &none, &returned), WBEM_S_FALSE);
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(enumerations_, 2);

  Bstr other(u"Zolt_Panel");  // a class of the other namespace
  Ref<IEnumWbemClassObject> wrong;
  EXPECT_EQ(services->CreateInstanceEnum(other, 0, nullptr, &wrong), WBEM_E_INVALID_CLASS);
  EXPECT_EQ(wrong.p, nullptr);
}

TEST_F(WmiTest, AnObjectDeliveredWithAFailureComesWithItsCode) {
  drives_[0].deliveryFails = true;
  Ref<IWbemServices> services;
  services.p = Connect(u"root\\cimv2");
  Bstr cls(u"Zolt_Drive");
  Ref<IEnumWbemClassObject> walk;
  ASSERT_EQ(services->CreateInstanceEnum(cls, 0, nullptr, &walk), S_OK);
  IWbemClassObject* objects[2] = {};
  ULONG returned = 0;
  EXPECT_EQ(walk->Next(WBEM_INFINITE, 2, objects, &returned), WBEM_E_FAILED);
  ASSERT_EQ(returned, 1u);
  objects[0]->Release();
  EXPECT_EQ(walk->Next(WBEM_INFINITE, 2, objects, &returned), WBEM_S_FALSE);
  ASSERT_EQ(returned, 1u);
  objects[0]->Release();
}

TEST_F(WmiTest, QueriesSelectClassesAndProperties) {
  Ref<IWbemServices> services;
  services.p = Connect(u"root\\cimv2");
  struct Case {
    const char16_t* language;
    const char16_t* query;
    HRESULT expected;
    bool keepsLoaded;
  } cases[] = {
      {u"WQL", u"SELECT * FROM Zolt_Drive", S_OK, true},
      {u"wql", u"  select Drive FROM Zolt_Drive ", S_OK, false},
      {u"WQL", u"SELECT Drive, Loaded FROM Zolt_Drive", S_OK, true},
      {u"SQL", u"SELECT * FROM Zolt_Drive", WBEM_E_INVALID_QUERY_TYPE, false},
      {u"WQL", u"SELECT * FROM", WBEM_E_INVALID_QUERY, false},
      {u"WQL", u"SELECT * FROM Zolt_Drive WHERE Loaded = TRUE", WBEM_E_INVALID_QUERY, false},
      {u"WQL", u"SELECT * FROM Nothing", WBEM_E_INVALID_CLASS, false},
  };
  for (const Case& c : cases) {
    Bstr language(c.language), query(c.query);
    Ref<IEnumWbemClassObject> walk;
    ASSERT_EQ(services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk), c.expected)
        << ToUtf8(c.query);
    if (c.expected != S_OK) continue;
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    ASSERT_EQ(walk->Next(WBEM_INFINITE, 1, &object, &returned), S_OK);
    VARIANT v;
    EXPECT_EQ(object->Get(u"Drive", 0, &v, nullptr, nullptr), S_OK);
    VariantClear(&v);
    EXPECT_EQ(object->Get(u"Loaded", 0, &v, nullptr, nullptr) == S_OK, c.keepsLoaded) << ToUtf8(c.query);
    object->Release();
  }
}

TEST_F(WmiTest, MethodsRunOnTheInstanceWithTheParametersSet) {
  Ref<IWbemServices> services;
  services.p = Connect(u"root\\wmi");
  Bstr className(u"Zolt_Panel");
  Ref<IWbemClassObject> cls;
  ASSERT_EQ(services->GetObject(className, 0, nullptr, &cls, nullptr), S_OK);
  Ref<IWbemClassObject> signature;
  ASSERT_EQ(cls->GetMethod(u"SetLevel", 0, &signature, nullptr), S_OK);
  EXPECT_EQ(cls->GetMethod(u"Nothing", 0, nullptr, nullptr), WBEM_E_INVALID_METHOD);
  Ref<IWbemClassObject> in;
  ASSERT_EQ(signature->SpawnInstance(0, &in), S_OK);
  VARIANT level;
  VariantInit(&level);
  level.vt = VT_UI1;
  level.bVal = 50;
  ASSERT_EQ(in->Put(u"Level", 0, &level, 0), S_OK);

  // The instance's path as it reads it.
  Bstr instancePath(u"Zolt_Panel.InstanceName=\"P0\"");
  Ref<IWbemClassObject> instance;
  ASSERT_EQ(services->GetObject(instancePath, 0, nullptr, &instance, nullptr), S_OK);
  VARIANT path;
  ASSERT_EQ(instance->Get(u"__RELPATH", 0, &path, nullptr, nullptr), S_OK);
  Bstr method(u"SetLevel");
  Ref<IWbemClassObject> out;
  EXPECT_EQ(services->ExecMethod(path.bstrVal, method, 0, nullptr, in.p, &out, nullptr), S_OK);
  VariantClear(&path);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].target, u"Zolt_Panel.InstanceName=\"P0\"");
  ASSERT_EQ(calls_[0].in.size(), 2u);
  EXPECT_EQ(std::get<BYTE>(calls_[0].in[0].value), 50);
  EXPECT_EQ(std::get<DWORD>(calls_[0].in[1].value), 0u);
  VARIANT result;
  ASSERT_EQ(out->Get(u"ReturnValue", 0, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);

  // A whole number takes the parameter's type; one that does not fit is refused.
  VARIANT wide;
  VariantInit(&wide);
  wide.vt = VT_I4;
  wide.lVal = 200;
  ASSERT_EQ(in->Put(u"Level", 0, &wide, 0), S_OK);
  wide.lVal = 300;
  EXPECT_EQ(in->Put(u"Level", 0, &wide, 0), WBEM_E_TYPE_MISMATCH);
  EXPECT_EQ(services->ExecMethod(instancePath, method, 0, nullptr, in.p, nullptr, nullptr), S_OK);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(std::get<BYTE>(calls_[1].in[0].value), 200);

  Bstr nowhere(u"Zolt_Panel.InstanceName=\"P9\"");
  EXPECT_EQ(services->ExecMethod(nowhere, method, 0, nullptr, in.p, nullptr, nullptr), WBEM_E_INVALID_OBJECT_PATH);
  EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(WmiTest, ArraysComeAsArraysOfTheirElements) {
  Ref<IWbemServices> services;
  services.p = Connect(u"root\\wmi");
  Bstr path(u"Zolt_Panel.InstanceName=\"P0\"");
  Ref<IWbemClassObject> panel;
  ASSERT_EQ(services->GetObject(path, 0, nullptr, &panel, nullptr), S_OK);
  VARIANT levels, count;
  ASSERT_EQ(panel->Get(u"Level", 0, &levels, nullptr, nullptr), S_OK);
  ASSERT_EQ(levels.vt, VT_ARRAY | VT_UI1);
  LONG index = 2;
  BYTE last = 0;
  ASSERT_EQ(SafeArrayGetElement(levels.parray, &index, &last), S_OK);
  EXPECT_EQ(last, 100);
  VariantClear(&levels);
  ASSERT_EQ(panel->Get(u"Levels", 0, &count, nullptr, nullptr), S_OK);
  EXPECT_EQ(count.vt, VT_I4);  // a uint32 travels as VT_I4
  EXPECT_EQ(count.lVal, 3);
}

// The scripting objects over the same classes.
class ScriptingTest : public WmiTest {
 protected:
  ISWbemServices* ConnectScripting(const char16_t* nameSpace) {
    Ref<ISWbemLocator> locator;
    EXPECT_EQ(CoCreateInstance(CLSID_SWbemLocator, nullptr, 0x17, IID_ISWbemLocator,
                               reinterpret_cast<void**>(&locator)),
              S_OK);
    Bstr server(u"."), path(nameSpace);
    ISWbemServices* services = nullptr;
    locator->ConnectServer(server, path, nullptr, nullptr, nullptr, nullptr, 0, nullptr, &services);
    return services;
  }

  // The first object of the class, as a scripting object.
  ISWbemObject* First(const char16_t* className) {
    Ref<ISWbemServices> services;
    services.p = ConnectScripting(u"root\\wmi");
    if (services.p == nullptr) return nullptr;
    Bstr cls(className);
    Ref<ISWbemObjectSet> set;
    if (services->InstancesOf(cls, wbemFlagForwardOnly, nullptr, &set) != S_OK) return nullptr;
    Ref<IUnknown> unknown;
    set->get__NewEnum(&unknown);
    Ref<IEnumVARIANT> walk;
    unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
    VARIANT element;
    ULONG fetched = 0;
    if (walk->Next(1, &element, &fetched) != S_OK || element.vt != VT_DISPATCH) return nullptr;
    ISWbemObject* object = nullptr;
    element.pdispVal->QueryInterface(IID_ISWbemObject, reinterpret_cast<void**>(&object));
    VariantClear(&element);
    return object;
  }

  static HRESULT Read(ISWbemObject* object, const char16_t* name, VARIANT* value) {
    Ref<ISWbemPropertySet> properties;
    object->get_Properties_(&properties);
    Ref<ISWbemProperty> property;
    Bstr n(name);
    if (HRESULT hr = properties->Item(n, 0, &property); hr != S_OK) return hr;
    return property->get_Value(value);
  }
};

TEST_F(ScriptingTest, ReadsPropertiesAndArraysOfVariants) {
  Ref<ISWbemObject> panel;
  panel.p = First(u"Zolt_Panel");
  ASSERT_NE(panel.p, nullptr);
  VARIANT levels;
  ASSERT_EQ(Read(panel.p, u"Level", &levels), S_OK);
  ASSERT_EQ(levels.vt, VT_ARRAY | VT_VARIANT);
  LONG low = -1, high = -1;
  SafeArrayGetLBound(levels.parray, 1, &low);
  SafeArrayGetUBound(levels.parray, 1, &high);
  std::vector<int> read;
  for (LONG i = low; i <= high; ++i) {
    VARIANT element;
    SafeArrayGetElement(levels.parray, &i, &element);
    read.push_back(element.bVal);
    VariantClear(&element);
  }
  EXPECT_EQ(read, (std::vector<int>{0, 50, 100}));
  VariantClear(&levels);
  VARIANT current;
  ASSERT_EQ(Read(panel.p, u"Current", &current), S_OK);
  EXPECT_EQ(current.vt, VT_UI1);
  EXPECT_EQ(current.bVal, 40);
  EXPECT_EQ(Read(panel.p, u"Missing", &current), WBEM_E_NOT_FOUND);

  Ref<ISWbemServices> cimv2;
  cimv2.p = ConnectScripting(u"root\\cimv2");
  Ref<ISWbemObjectSet> none;
  Bstr cls(u"Zolt_Panel");
  EXPECT_EQ(cimv2->InstancesOf(cls, 0, nullptr, &none), WBEM_E_INVALID_CLASS);
}

TEST_F(ScriptingTest, ExecMethodPassesTheInParametersAsSet) {
  Ref<ISWbemObject> panel;
  panel.p = First(u"Zolt_Panel");
  ASSERT_NE(panel.p, nullptr);
  Ref<ISWbemMethodSet> methods;
  ASSERT_EQ(panel->get_Methods_(&methods), S_OK);
  Ref<ISWbemMethod> missing;
  Bstr nothing(u"Nothing"), name(u"SetLevel");
  EXPECT_EQ(methods->Item(nothing, 0, &missing), WBEM_E_NOT_FOUND);
  Ref<ISWbemMethod> method;
  ASSERT_EQ(methods->Item(name, 0, &method), S_OK);
  Ref<ISWbemObject> in;
  ASSERT_EQ(method->get_InParameters(&in), S_OK);
  ASSERT_NE(in.p, nullptr);
  Ref<ISWbemPropertySet> properties;
  in->get_Properties_(&properties);
  struct Set {
    const char16_t* name;
    VARTYPE vt;
    ULONG value;
  } sets[] = {{u"Level", VT_UI1, 100}, {u"Timeout", VT_UI4, 0xFFFFFFFF}};
  for (const Set& s : sets) {
    Ref<ISWbemProperty> property;
    Bstr n(s.name);
    ASSERT_EQ(properties->Item(n, 0, &property), S_OK);
    VARIANT v;
    VariantInit(&v);
    v.vt = s.vt;
    v.ulVal = s.value;
    EXPECT_EQ(property->put_Value(&v), S_OK);
  }
  Ref<ISWbemObject> out;
  EXPECT_EQ(panel->ExecMethod_(name, in.p, 0, nullptr, &out), S_OK);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(std::get<BYTE>(calls_[0].in[0].value), 100);
  EXPECT_EQ(std::get<DWORD>(calls_[0].in[1].value), 0xFFFFFFFFu);

  // A second method object hands out fresh parameters.
  Ref<ISWbemObject> fresh;
  ASSERT_EQ(method->get_InParameters(&fresh), S_OK);
  VARIANT level;
  ASSERT_EQ(Read(fresh.p, u"Level", &level), S_OK);
  EXPECT_EQ(level.bVal, 0);
}

TEST_F(ScriptingTest, ParallelThreadsEnumerateAndReadAtOnce) {
  std::atomic<int> read{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      for (int i = 0; i < 50; ++i) {
        Ref<ISWbemObject> panel;
        panel.p = First(u"Zolt_Panel");
        VARIANT v;
        if (panel.p != nullptr && Read(panel.p, u"Current", &v) == S_OK && v.bVal == 40) ++read;
      }
      CoUninitialize();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(read.load(), 200);
}

}  // namespace
