#include "kernel/mapping_object.h"

#include <sys/mman.h>
#include <unistd.h>

#include "win_kernel.h"

namespace emu::kernel {

std::shared_ptr<MappingObject> MappingObject::Create(ULONGLONG size, DWORD protect) {
  int fd = ::memfd_create("zolt-mapping", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* own = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (own == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  const bool writable = (protect & 0xFF) == PAGE_READWRITE;
  return std::shared_ptr<MappingObject>(new MappingObject(fd, size, writable, static_cast<BYTE*>(own)));
}

MappingObject::~MappingObject() {
  ::munmap(bytes_, size_);
  ::close(fd_);
}

BYTE* MappingObject::MapView(bool writable) const {
  void* p = ::mmap(nullptr, size_, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
  return p == MAP_FAILED ? nullptr : static_cast<BYTE*>(p);
}

}  // namespace emu::kernel
