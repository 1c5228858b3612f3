// An instance, class or parameter object of the COM interface.
#pragma once
#include "wmi/shared_object.h"

namespace emu::wmi {

class WbemClassObject : public ComObject<IWbemClassObject> {
 public:
  explicit WbemClassObject(ObjectData data) : m_object(std::move(data)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_IWbemClassObject}, ppv);
  }
  HRESULT STDMETHODCALLTYPE Get(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE* pType,
                                LONG* plFlavor) override;
  HRESULT STDMETHODCALLTYPE Put(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE Type) override;
  HRESULT STDMETHODCALLTYPE GetMethod(LPCWSTR wszName, LONG lFlags, IWbemClassObject** ppInSignature,
                                      IWbemClassObject** ppOutSignature) override;
  HRESULT STDMETHODCALLTYPE SpawnInstance(LONG lFlags, IWbemClassObject** ppNewInstance) override;

  ObjectData Snapshot() const { return m_object.Snapshot(); }

 private:
  SharedObject m_object;
};

}  // namespace emu::wmi
