// A connection to one namespace through the scripting objects.
#pragma once
#include <string>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemServices : public ComObject<ISWbemServices> {
 public:
  explicit SWbemServices(std::u16string nameSpace) : m_nameSpace(std::move(nameSpace)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemServices, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE InstancesOf(BSTR strClass, LONG iFlags, IDispatch* objWbemNamedValueSet,
                                        ISWbemObjectSet** objWbemObjectSet) override;
  HRESULT STDMETHODCALLTYPE ExecQuery(BSTR strQuery, BSTR strQueryLanguage, LONG iFlags,
                                      IDispatch* objWbemNamedValueSet, ISWbemObjectSet** objWbemObjectSet) override;

 private:
  const std::u16string m_nameSpace;
};

}  // namespace emu::wmi
