// One property of a scripting object; reading and writing go to the object.
#pragma once
#include <memory>
#include <string>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemProperty : public ComObject<ISWbemProperty> {
 public:
  SWbemProperty(std::shared_ptr<SharedObject> object, std::u16string name)
      : m_object(std::move(object)), m_name(std::move(name)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemProperty, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE get_Value(VARIANT* varValue) override {
    return m_object->Get(m_name, ArrayForm::Variants, varValue, nullptr);
  }
  HRESULT STDMETHODCALLTYPE put_Value(VARIANT* varValue) override {
    return varValue == nullptr ? E_POINTER : m_object->Put(m_name, *varValue);
  }

 private:
  std::shared_ptr<SharedObject> m_object;
  const std::u16string m_name;
};

}  // namespace emu::wmi
