// Windows Management Instrumentation: the locator, services, enumerators and
// objects of the COM interface, and the scripting objects over the same
// classes. Namespaces are named "root\cimv2" or "\\.\root\cimv2", in any case.
#pragma once
#include "win_com.h"
#include "win_oleauto.h"

#define WBEM_INFINITE 0xFFFFFFFF
#define WBEM_FLAG_RETURN_IMMEDIATELY 0x10
#define WBEM_FLAG_FORWARD_ONLY 0x20
#define wbemFlagForwardOnly 0x20
#define wbemFlagReturnImmediately 0x10

#define WBEM_S_TIMEDOUT static_cast<HRESULT>(0x40004L)
#define WBEM_E_FAILED static_cast<HRESULT>(0x80041001L)
#define WBEM_E_NOT_FOUND static_cast<HRESULT>(0x80041002L)
#define WBEM_E_TYPE_MISMATCH static_cast<HRESULT>(0x80041005L)
#define WBEM_E_INVALID_PARAMETER static_cast<HRESULT>(0x80041008L)
#define WBEM_E_INVALID_NAMESPACE static_cast<HRESULT>(0x8004100EL)
#define WBEM_E_INVALID_CLASS static_cast<HRESULT>(0x80041010L)
#define WBEM_E_INVALID_OPERATION static_cast<HRESULT>(0x80041016L)
#define WBEM_E_INVALID_QUERY static_cast<HRESULT>(0x80041017L)
#define WBEM_E_INVALID_QUERY_TYPE static_cast<HRESULT>(0x80041018L)
#define WBEM_E_INVALID_METHOD static_cast<HRESULT>(0x8004102EL)
#define WBEM_E_INVALID_OBJECT_PATH static_cast<HRESULT>(0x8004103AL)
#define WBEM_E_LOCAL_CREDENTIALS static_cast<HRESULT>(0x80041064L)

using CIMTYPE = LONG;
enum CIMTYPE_ENUMERATION : CIMTYPE {
  CIM_SINT32 = 3,
  CIM_STRING = 8,
  CIM_BOOLEAN = 11,
  CIM_UINT8 = 17,
  CIM_UINT32 = 19,
  CIM_FLAG_ARRAY = 0x2000,
};

inline constexpr CLSID CLSID_WbemLocator{0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemLocator{0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemServices{0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
inline constexpr IID IID_IEnumWbemClassObject{
    0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
inline constexpr IID IID_IWbemClassObject{0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

struct IWbemContext;
struct IWbemCallResult;

// One class or instance. Besides its own properties, an object answers the
// system properties "__CLASS", "__RELPATH" and "__NAMESPACE".
struct IWbemClassObject : IUnknown {
  // WBEM_E_NOT_FOUND for a property the object lacks. A uint32 comes as VT_I4,
  // an array as VT_ARRAY of its element type. pType and plFlavor may be null.
  virtual HRESULT STDMETHODCALLTYPE Get(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE* pType,
                                        LONG* plFlavor) = 0;
  // Sets a property the object has (a whole number converted to the
  // property's type; WBEM_E_TYPE_MISMATCH when it does not fit), or adds one
  // to an object of in-parameters.
  virtual HRESULT STDMETHODCALLTYPE Put(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE Type) = 0;
  // On a class: the object of the method's in-parameters (null when it takes
  // none); no out-parameter signature is offered, so ppOutSignature must be null.
  virtual HRESULT STDMETHODCALLTYPE GetMethod(LPCWSTR wszName, LONG lFlags, IWbemClassObject** ppInSignature,
                                              IWbemClassObject** ppOutSignature) = 0;
  virtual HRESULT STDMETHODCALLTYPE SpawnInstance(LONG lFlags, IWbemClassObject** ppNewInstance) = 0;

 protected:
  ~IWbemClassObject() = default;
};

struct IEnumWbemClassObject : IUnknown {
  // Up to uCount objects; WBEM_S_FALSE when fewer were left. An object the
  // provider could not deliver whole comes back with its failure code. The
  // providers answer at once, so lTimeout is never reached here
  // (WBEM_S_TIMEDOUT would report it).
  virtual HRESULT STDMETHODCALLTYPE Next(LONG lTimeout, ULONG uCount, IWbemClassObject** apObjects,
                                         ULONG* puReturned) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;

 protected:
  ~IEnumWbemClassObject() = default;
};

struct IWbemServices : IUnknown {
  // A class by its name, or an instance by its relative path.
  virtual HRESULT STDMETHODCALLTYPE GetObject(const BSTR strObjectPath, LONG lFlags, IWbemContext* pCtx,
                                              IWbemClassObject** ppObject, IWbemCallResult** ppCallResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateInstanceEnum(const BSTR strFilter, LONG lFlags, IWbemContext* pCtx,
                                                       IEnumWbemClassObject** ppEnum) = 0;
  // "WQL" only: SELECT * FROM class, or SELECT with a list of properties.
  virtual HRESULT STDMETHODCALLTYPE ExecQuery(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags,
                                              IWbemContext* pCtx, IEnumWbemClassObject** ppEnum) = 0;
  // Runs the method on the instance at strObjectPath (its "__RELPATH").
  virtual HRESULT STDMETHODCALLTYPE ExecMethod(const BSTR strObjectPath, const BSTR strMethodName, LONG lFlags,
                                               IWbemContext* pCtx, IWbemClassObject* pInParams,
                                               IWbemClassObject** ppOutParams, IWbemCallResult** ppCallResult) = 0;

 protected:
  ~IWbemServices() = default;
};

struct IWbemLocator : IUnknown {
  // Only the local machine is reached; user and password must be null.
  virtual HRESULT STDMETHODCALLTYPE ConnectServer(const BSTR strNetworkResource, const BSTR strUser,
                                                  const BSTR strPassword, const BSTR strLocale, LONG lSecurityFlags,
                                                  const BSTR strAuthority, IWbemContext* pCtx,
                                                  IWbemServices** ppNamespace) = 0;

 protected:
  ~IWbemLocator() = default;
};

// The scripting objects.
inline constexpr CLSID CLSID_SWbemLocator{0x76A64158, 0xCB41, 0x11D1, {0x8B, 0x02, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemLocator{0x76A6415B, 0xCB41, 0x11D1, {0x8B, 0x02, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemObject{0x76A6415A, 0xCB41, 0x11D1, {0x8B, 0x02, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemServices{0x76A6415C, 0xCB41, 0x11D1, {0x8B, 0x02, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemObjectSet{
    0x76A6416F, 0xCB41, 0x11D1, {0x8B, 0x02, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemProperty{0x1A388F98, 0xD4BA, 0x11D1, {0x8B, 0x09, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemPropertySet{
    0xDEA0A7B2, 0xD4BA, 0x11D1, {0x8B, 0x09, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemMethod{0x422E8E90, 0xD955, 0x11D1, {0x8B, 0x09, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};
inline constexpr IID IID_ISWbemMethodSet{0xC93BA292, 0xD955, 0x11D1, {0x8B, 0x09, 0x00, 0x60, 0x08, 0x06, 0xD9, 0xB6}};

struct ISWbemObject;

struct ISWbemProperty : IDispatch {
  // A uint32 comes as VT_I4, an array as VT_ARRAY | VT_VARIANT.
  virtual HRESULT STDMETHODCALLTYPE get_Value(VARIANT* varValue) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Value(VARIANT* varValue) = 0;

 protected:
  ~ISWbemProperty() = default;
};

struct ISWbemPropertySet : IDispatch {
  // WBEM_E_NOT_FOUND for a property the object lacks.
  virtual HRESULT STDMETHODCALLTYPE Item(BSTR strName, LONG iFlags, ISWbemProperty** objWbemProperty) = 0;

 protected:
  ~ISWbemPropertySet() = default;
};

struct ISWbemMethod : IDispatch {
  // The in-parameters, ready to be set and passed to ExecMethod_; null when
  // the method takes none.
  virtual HRESULT STDMETHODCALLTYPE get_InParameters(ISWbemObject** objWbemInParameters) = 0;

 protected:
  ~ISWbemMethod() = default;
};

struct ISWbemMethodSet : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE Item(BSTR strName, LONG iFlags, ISWbemMethod** objWbemMethod) = 0;

 protected:
  ~ISWbemMethodSet() = default;
};

struct ISWbemObject : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Properties_(ISWbemPropertySet** objWbemPropertySet) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Methods_(ISWbemMethodSet** objWbemMethodSet) = 0;
  // objWbemOutParameters may be null.
  virtual HRESULT STDMETHODCALLTYPE ExecMethod_(BSTR strMethodName, IDispatch* objWbemInParameters, LONG iFlags,
                                                IDispatch* objWbemNamedValueSet,
                                                ISWbemObject** objWbemOutParameters) = 0;

 protected:
  ~ISWbemObject() = default;
};

struct ISWbemObjectSet : IDispatch {
  // An IEnumVARIANT whose elements are VT_DISPATCH objects answering ISWbemObject.
  virtual HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pUnk) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* iCount) = 0;

 protected:
  ~ISWbemObjectSet() = default;
};

struct ISWbemServices : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE InstancesOf(BSTR strClass, LONG iFlags, IDispatch* objWbemNamedValueSet,
                                                ISWbemObjectSet** objWbemObjectSet) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExecQuery(BSTR strQuery, BSTR strQueryLanguage, LONG iFlags,
                                              IDispatch* objWbemNamedValueSet,
                                              ISWbemObjectSet** objWbemObjectSet) = 0;

 protected:
  ~ISWbemServices() = default;
};

struct ISWbemLocator : IDispatch {
  // strServer "." or empty: only the local machine is reached.
  virtual HRESULT STDMETHODCALLTYPE ConnectServer(BSTR strServer, BSTR strNamespace, BSTR strUser, BSTR strPassword,
                                                  BSTR strLocale, BSTR strAuthority, LONG iSecurityFlags,
                                                  IDispatch* objWbemNamedValueSet,
                                                  ISWbemServices** objWbemServices) = 0;

 protected:
  ~ISWbemLocator() = default;
};
