// One method of a class, for its in-parameters.
#pragma once
#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemMethod : public ComObject<ISWbemMethod> {
 public:
  explicit SWbemMethod(ObjectData inParameters) : m_inParameters(std::move(inParameters)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemMethod, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE get_InParameters(ISWbemObject** objWbemInParameters) override;

 private:
  const ObjectData m_inParameters;
};

}  // namespace emu::wmi
