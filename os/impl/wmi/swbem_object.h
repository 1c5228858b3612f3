// A scripting object: an instance, or a method's in- or out-parameters.
#pragma once
#include <memory>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemObject : public ComObject<ISWbemObject> {
 public:
  explicit SWbemObject(ObjectData data) : m_object(std::make_shared<SharedObject>(std::move(data))) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemObject, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE get_Properties_(ISWbemPropertySet** objWbemPropertySet) override;
  HRESULT STDMETHODCALLTYPE get_Methods_(ISWbemMethodSet** objWbemMethodSet) override;
  HRESULT STDMETHODCALLTYPE ExecMethod_(BSTR strMethodName, IDispatch* objWbemInParameters, LONG iFlags,
                                        IDispatch* objWbemNamedValueSet,
                                        ISWbemObject** objWbemOutParameters) override;

  ObjectData Snapshot() const { return m_object->Snapshot(); }

 private:
  std::shared_ptr<SharedObject> m_object;
};

}  // namespace emu::wmi
