/*
 * Allocates the memory first, then wraps it with a writable flag taken from the low protection
 * byte, ignoring section flags.
 */
#include "kernel/mapping_object.h"

#include "win_kernel.h"

namespace emu::kernel {

std::shared_ptr<MappingObject> MappingObject::Create(ULONGLONG size, DWORD protect) {
  auto memory = MappingMemory::Create(size);
  if (!memory) return nullptr;
  const bool writable = (protect & 0xFF) == PAGE_READWRITE;
  return std::shared_ptr<MappingObject>(new MappingObject(std::move(memory), writable));
}

}  // namespace emu::kernel
