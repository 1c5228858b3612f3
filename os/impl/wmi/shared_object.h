// An object's data behind a lock: COM objects of the multithreaded apartment
// may be used by several threads at once.
#pragma once
#include <memory>
#include <mutex>

#include "wmi/wmi_store.h"
#include "wmi/wmi_value.h"

namespace emu::wmi {

class SharedObject {
 public:
  explicit SharedObject(ObjectData data) : m_data(std::move(data)) {}

  ObjectData Snapshot() const {
    std::lock_guard guard(m_lock);
    return m_data;
  }
  HRESULT Get(std::u16string_view name, ArrayForm form, VARIANT* out, CIMTYPE* type) const;
  // Sets a property the object has; an object of parameters also takes new ones.
  HRESULT Put(std::u16string_view name, const VARIANT& value);

 private:
  mutable std::mutex m_lock;
  ObjectData m_data;
};

// Answers riid when it is one of the object's interfaces; every object here
// has a single chain of interfaces, so one pointer serves them all.
template <class Interface>
HRESULT AnswerInterface(Interface* self, REFIID riid, std::initializer_list<IID> iids, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  for (const IID& iid : iids) {
    if (IsEqualIID(riid, iid) || IsEqualIID(riid, IID_IUnknown)) {
      self->AddRef();
      *ppv = self;
      return S_OK;
    }
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// A text argument as a view; null BSTRs are empty.
inline std::u16string_view TextOf(const OLECHAR* text) {
  return text == nullptr ? std::u16string_view{} : std::u16string_view{text};
}

}  // namespace emu::wmi
