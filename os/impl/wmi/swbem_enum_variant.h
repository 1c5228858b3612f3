// The walk over an object set: each element a VT_DISPATCH scripting object.
#pragma once
#include <mutex>
#include <vector>

#include "wmi/shared_object.h"

namespace emu::wmi {

class SWbemEnumVariant : public ComObject<IEnumVARIANT> {
 public:
  explicit SWbemEnumVariant(std::vector<ObjectData> objects) : m_objects(std::move(objects)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_IEnumVARIANT}, ppv);
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override;
  HRESULT STDMETHODCALLTYPE Reset() override;

 private:
  std::mutex m_lock;
  const std::vector<ObjectData> m_objects;
  size_t m_next = 0;
};

}  // namespace emu::wmi
