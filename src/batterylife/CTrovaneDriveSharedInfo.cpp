#include "batterylife/CTrovaneDriveSharedInfo.h"

#include <cstring>

#include "batterylife/CTrovaneDrive.h"

namespace {

constexpr WCHAR kMappingName[] = u"Zolt_FileMapping{A73743D6-25A2-43e8-B98C-3E7406E4C51E}";
constexpr WCHAR kMutexName[] = u"Zolt_SyncMutex{5B9F1B13-73E3-41cd-92D2-56636F631D06}";
constexpr DWORD kBlockSize = 12;
// The longest wait for another process's hold, its first detection included:
// past it the word reads 0 (no drive) and a write is skipped.
constexpr DWORD kHoldTimeoutMs = 30000;

}  // namespace

class CTrovaneDriveSharedInfo::Hold {
 public:
  explicit Hold(HANDLE mutex) : m_mutex(mutex) {
    if (m_mutex == nullptr) return;
    const DWORD waited = WaitForSingleObject(m_mutex, kHoldTimeoutMs);
    m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~Hold() {
    if (m_held) ReleaseMutex(m_mutex);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  bool Held() const { return m_held; }

 private:
  HANDLE m_mutex;
  bool m_held = false;
};

CTrovaneDriveSharedInfo::CTrovaneDriveSharedInfo() { m_mutex = CreateMutexW(nullptr, FALSE, kMutexName); }

CTrovaneDriveSharedInfo::~CTrovaneDriveSharedInfo() {
  if (m_view != nullptr) UnmapViewOfFile(m_view);
  if (m_mapping != nullptr) CloseHandle(m_mapping);
  if (m_mutex != nullptr) CloseHandle(m_mutex);
}

void CTrovaneDriveSharedInfo::Open() {
  // Held across creating the block and the first detection, so that another
  // process that finds the block waits for its answer.
  Hold publishing(m_mutex);
  m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize, kMappingName);
  if (m_mapping == nullptr) return;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    // This process is the first: a second detector finds the block existing
    // and only maps it; this handle keeps the block alive after it goes.
    CTrovaneDrive first;
    first.Detect();
  }
  m_view = static_cast<BYTE*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kBlockSize));
}

DWORD CTrovaneDriveSharedInfo::ReadWord(size_t index) const {
  if (m_view == nullptr) return 0;
  Hold hold(m_mutex);
  if (!hold.Held()) return 0;
  DWORD value = 0;
  std::memcpy(&value, m_view + index * sizeof(DWORD), sizeof(value));
  return value;
}

void CTrovaneDriveSharedInfo::WriteWord(size_t index, DWORD value) const {
  if (m_view == nullptr) return;
  Hold hold(m_mutex);
  if (hold.Held()) std::memcpy(m_view + index * sizeof(DWORD), &value, sizeof(value));
}
