// The process-wide resource handle of the class library.
#pragma once

namespace emu::loader_impl {

// Back to "the process's own module" (machine reset).
void ResetResourceHandle();

}  // namespace emu::loader_impl
