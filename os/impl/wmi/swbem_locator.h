// The scripting objects' way in: a connection to a namespace of this machine.
#pragma once
#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemLocator : public ComObject<ISWbemLocator> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemLocator, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE ConnectServer(BSTR strServer, BSTR strNamespace, BSTR strUser, BSTR strPassword,
                                          BSTR strLocale, BSTR strAuthority, LONG iSecurityFlags,
                                          IDispatch* objWbemNamedValueSet,
                                          ISWbemServices** objWbemServices) override;
};

}  // namespace emu::wmi
