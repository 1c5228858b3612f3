// The forward walk over the objects a query or an instance enumeration found.
#pragma once
#include <mutex>
#include <vector>

#include "wmi/shared_object.h"

namespace emu::wmi {

class WbemEnumerator : public ComObject<IEnumWbemClassObject> {
 public:
  explicit WbemEnumerator(std::vector<ObjectData> objects) : m_objects(std::move(objects)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return AnswerInterface(this, riid, {IID_IEnumWbemClassObject}, ppv);
  }
  HRESULT STDMETHODCALLTYPE Next(LONG lTimeout, ULONG uCount, IWbemClassObject** apObjects,
                                 ULONG* puReturned) override;
  HRESULT STDMETHODCALLTYPE Reset() override;

 private:
  std::mutex m_lock;
  std::vector<ObjectData> m_objects;
  size_t m_next = 0;
};

}  // namespace emu::wmi
