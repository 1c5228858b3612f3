// The drive-bay answer every process of the product shares: a 12-byte named
// block (word 0: a drive sits in the bay, word 1: it holds a medium, word 2
// reserved) and the named mutex that guards each word.
#pragma once
#include "windows.h"

class CTrovaneDriveSharedInfo {
 public:
  // Creates or opens the mutex, not owned.
  CTrovaneDriveSharedInfo();
  virtual ~CTrovaneDriveSharedInfo();
  CTrovaneDriveSharedInfo(const CTrovaneDriveSharedInfo&) = delete;
  CTrovaneDriveSharedInfo& operator=(const CTrovaneDriveSharedInfo&) = delete;

  // Creates or opens the block and maps it. The process that creates the
  // block runs the detection first, holding the mutex until the answer is
  // written, so no reader takes "not decided yet" for "no drive".
  void Open();

  BOOL HasView() const { return m_view != nullptr; }
  // Under the mutex; 0 without a view or when the mutex stays held by
  // another process past the bound of a hold.
  DWORD ReadWord(size_t index) const;
  // Under the mutex; nothing without a view or the mutex.
  void WriteWord(size_t index, DWORD value) const;

  static constexpr size_t kBayDriveWord = 0;
  static constexpr size_t kMediumWord = 1;

 private:
  // Holds the mutex for its scope, waiting a bounded time; a mutex whose
  // owner ended is held as well.
  class Hold;

  HANDLE m_mutex = nullptr;
  HANDLE m_mapping = nullptr;
  BYTE* m_view = nullptr;
};
