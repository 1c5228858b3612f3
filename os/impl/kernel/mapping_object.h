// A file mapping backed by the paging file. Each view is its own address
// range over the mapping's memory, so that views are told apart by their base
// address as on Windows.
#pragma once
#include <memory>

#include "core/handle_table.h"
#include "kernel/mapping_memory.h"

namespace emu::kernel {

class MappingObject : public core::KernelObject {
 public:
  // Null when the memory cannot be had.
  static std::shared_ptr<MappingObject> Create(ULONGLONG size, DWORD protect);

  ULONGLONG size() const { return memory_->size(); }
  bool writable() const { return writable_; }
  const std::shared_ptr<const MappingMemory>& memory() const { return memory_; }

 private:
  MappingObject(std::shared_ptr<const MappingMemory> memory, bool writable)
      : KernelObject(core::ObjectKind::FileMapping), memory_(std::move(memory)), writable_(writable) {}

  std::shared_ptr<const MappingMemory> memory_;
  bool writable_;
};

}  // namespace emu::kernel
