// The objects an instance enumeration or a query found, for the scripting objects.
#pragma once
#include <vector>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemObjectSet : public ComObject<ISWbemObjectSet> {
 public:
  explicit SWbemObjectSet(std::vector<ObjectData> objects) : m_objects(std::move(objects)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_ISWbemObjectSet, IID_IDispatch}, ppv);
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pUnk) override;
  HRESULT STDMETHODCALLTYPE get_Count(LONG* iCount) override;

 private:
  const std::vector<ObjectData> m_objects;
};

}  // namespace emu::wmi
