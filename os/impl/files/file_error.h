// The class library's files report failed calls as CFileException.
#pragma once
#include "win_types.h"

namespace emu::files_impl {

[[noreturn]] void ThrowFileError(DWORD error);

}  // namespace emu::files_impl
