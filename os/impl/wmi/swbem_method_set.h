// The methods of a scripting object's class.
#pragma once
#include <string>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemMethodSet : public ComObject<ISWbemMethodSet> {
 public:
  SWbemMethodSet(std::u16string nameSpace, std::u16string className)
      : m_nameSpace(std::move(nameSpace)), m_className(std::move(className)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemMethodSet, IID_IDispatch}, ppv);
  }
  // WBEM_E_NOT_FOUND for a method the class lacks.
  HRESULT STDMETHODCALLTYPE Item(BSTR strName, LONG iFlags, ISWbemMethod** objWbemMethod) override;

 private:
  const std::u16string m_nameSpace;
  const std::u16string m_className;
};

}  // namespace emu::wmi
