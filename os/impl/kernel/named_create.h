// How the process's Create* and Open* functions reach the namespace: the
// handle, the last error (ERROR_ALREADY_EXISTS, type clashes, refused access,
// names with a backslash out of place) and the security kept with a new
// named object.
#pragma once
#include <functional>
#include <memory>

#include "core/handle_table.h"

namespace emu::kernel {

using MakeObject = std::function<std::shared_ptr<core::KernelObject>()>;

// Null name or empty name: an unnamed object. Null with the last error set on failure.
HANDLE CreateForProcess(LPCWSTR name, const SECURITY_ATTRIBUTES* attributes, core::ObjectKind kind,
                        const MakeObject& make);
HANDLE OpenForProcess(LPCWSTR name, ACCESS_MASK desired, core::ObjectKind kind);

}  // namespace emu::kernel
