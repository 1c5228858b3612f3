// The properties of a scripting object, each reached by name.
#pragma once
#include <memory>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemPropertySet : public ComObject<ISWbemPropertySet> {
 public:
  explicit SWbemPropertySet(std::shared_ptr<SharedObject> object) : m_object(std::move(object)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemPropertySet, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE Item(BSTR strName, LONG iFlags, ISWbemProperty** objWbemProperty) override;

 private:
  std::shared_ptr<SharedObject> m_object;
};

}  // namespace emu::wmi
