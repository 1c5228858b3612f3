// The COM interface's way in: a connection to a namespace of this machine.
#pragma once
#include "wmi/shared_object.h"

namespace emu::wmi {

class WbemLocator : public ComObject<IWbemLocator> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_IWbemLocator}, ppv);
  }
  HRESULT STDMETHODCALLTYPE ConnectServer(const BSTR strNetworkResource, const BSTR strUser, const BSTR strPassword,
                                          const BSTR strLocale, LONG lSecurityFlags, const BSTR strAuthority,
                                          IWbemContext* pCtx, IWbemServices** ppNamespace) override;
};

}  // namespace emu::wmi
