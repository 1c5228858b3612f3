// Property values between the providers' form and VARIANTs.
#pragma once
#include "emu/wmi.h"
#include "win_wmi.h"

namespace emu::wmi {

// The COM interface hands arrays out as arrays of their element type, the
// scripting objects as arrays of VARIANTs.
enum class ArrayForm { Elements, Variants };

HRESULT ToVariant(const Value& value, ArrayForm form, VARIANT* out);
// Takes VT_NULL, VT_EMPTY, VT_BOOL, VT_UI1, VT_I2, VT_I4, VT_UI4, VT_BSTR and
// arrays of VT_UI1 or of VARIANTs holding bytes; WBEM_E_TYPE_MISMATCH otherwise.
HRESULT FromVariant(const VARIANT& in, Value& out);
CIMTYPE CimTypeOf(const Value& value);

}  // namespace emu::wmi
