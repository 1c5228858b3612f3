#include "wmi/swbem_method.h"

#include "wmi/swbem_object.h"

namespace emu::wmi {

HRESULT SWbemMethod::get_InParameters(ISWbemObject** objWbemInParameters) {
  if (objWbemInParameters == nullptr) return E_POINTER;
  // Each caller gets parameters of its own to fill.
  *objWbemInParameters =
      m_inParameters.instance.properties.empty() ? nullptr : new SWbemObject(m_inParameters);
  return S_OK;
}

}  // namespace emu::wmi
