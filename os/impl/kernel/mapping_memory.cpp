/*
 * Keeps a mapping's bytes in an anonymous memory file, so that each mmap of its descriptor shows
 * the same pages. The object owns the descriptor and one writable range over everything.
 */
#include "kernel/mapping_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace emu::kernel {
namespace {

ULONGLONG WholePages(ULONGLONG size) {
  const auto page = static_cast<ULONGLONG>(::sysconf(_SC_PAGESIZE));
  // Rounds up: with 4096-byte pages, 5000 becomes 8192 and 4096 stays.
  return (size + page - 1) / page * page;
}

}  // namespace

std::shared_ptr<MappingMemory> MappingMemory::Create(ULONGLONG size) {
  int fd = ::memfd_create("zolt-mapping", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // The new file is empty, and touching a mapped page beyond its end would raise SIGBUS.
  if (::ftruncate(fd, static_cast<off_t>(WholePages(size))) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* own = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (own == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  // From here the object owns the descriptor and the range, and its destructor releases both.
  return std::shared_ptr<MappingMemory>(new MappingMemory(fd, size, static_cast<BYTE*>(own)));
}

MappingMemory::~MappingMemory() {
  ::munmap(bytes_, size_);
  ::close(fd_);
}

BYTE* MappingMemory::MapView(bool writable, ULONGLONG offset, ULONGLONG length) const {
  void* p = ::mmap(nullptr, length, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_,
                   static_cast<off_t>(offset));
  return p == MAP_FAILED ? nullptr : static_cast<BYTE*>(p);
}

// Takes the start and length of the MapView call, since munmap needs the length.
void MappingMemory::UnmapView(BYTE* start, ULONGLONG length) { ::munmap(start, length); }

}  // namespace emu::kernel
