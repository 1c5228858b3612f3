// The kernel objects' test face. A test acts as another process through it: it
// creates, opens, signals, holds and releases named objects by name, with
// references of its own and without touching the process's handle table, and
// reads what the process's objects hold.
//
// Names resolve as the process's do: "Global\NAME" is global, "Local\NAME" and
// a bare "NAME" belong to a session (session 0's are the global ones). Each
// call takes the session of the "other process"; by default the process's own.
// A name the process could not use (a backslash out of place) is free here.
// A name lives while a handle or a reference of the face holds its object.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "impl/core/handle_table.h"
#include "impl/security/object_security.h"
#include "win_types.h"

namespace emu::kernel {

inline constexpr DWORD kProcessSession = 0xFFFFFFFF;

// Each create takes one reference the face keeps until Close. A name that
// already holds an object of the same kind is opened instead (true); a name
// held by another kind answers false. Security attributes are captured as the
// process's creates do.
bool CreateEvent(std::u16string_view name, bool manualReset, bool initialState, DWORD session = kProcessSession,
                 const SECURITY_ATTRIBUTES* attributes = nullptr);
bool CreateMutex(std::u16string_view name, DWORD session = kProcessSession,
                 const SECURITY_ATTRIBUTES* attributes = nullptr);
bool CreateMapping(std::u16string_view name, ULONGLONG size, DWORD session = kProcessSession,
                   const SECURITY_ATTRIBUTES* attributes = nullptr);
bool CreateTimer(std::u16string_view name, bool manualReset, DWORD session = kProcessSession,
                 const SECURITY_ATTRIBUTES* attributes = nullptr);
// Takes one more reference to an existing object; false when the name is free.
bool Open(std::u16string_view name, DWORD session = kProcessSession);
// Drops one of the face's references; false when it holds none for the name.
bool Close(std::u16string_view name, DWORD session = kProcessSession);

// Sets or resets a named event; false when the name holds no event.
bool Signal(std::u16string_view name, DWORD session = kProcessSession);
bool Reset(std::u16string_view name, DWORD session = kProcessSession);

// Waits for the named object on a thread of the face's own (one per name), so
// that a mutex taken this way is owned by neither the caller nor any thread of
// the process. Answers what the wait answered (WAIT_OBJECT_0, WAIT_ABANDONED,
// WAIT_TIMEOUT), or WAIT_FAILED when the name holds no waitable object.
DWORD Hold(std::u16string_view name, DWORD timeoutMs = 0, DWORD session = kProcessSession);
// The face's thread releases the mutex it holds once; false when it holds none.
bool Release(std::u16string_view name, DWORD session = kProcessSession);
// The face's thread for the name ends without releasing: its mutexes are abandoned.
void EndHolder(std::u16string_view name, DWORD session = kProcessSession);

struct ObjectState {
  bool exists = false;
  core::ObjectKind kind = core::ObjectKind::Other;
  bool signalled = false;
  // Mutexes: owned by some thread (ownerThread), abandoned and not yet taken since.
  bool held = false;
  DWORD ownerThread = 0;
  bool abandoned = false;
};
ObjectState State(std::u16string_view name, DWORD session = kProcessSession);

// The bytes of a named mapping (empty when there is none), and writing into them.
std::vector<BYTE> MappingBytes(std::u16string_view name, DWORD session = kProcessSession);
bool WriteMapping(std::u16string_view name, size_t offset, std::span<const BYTE> bytes,
                  DWORD session = kProcessSession);

// The security the named object was created with (the creator's default DACL
// when it gave none); null when the name is free.
security::ObjectSecurityPtr SecurityOf(std::u16string_view name, DWORD session = kProcessSession);

// Open handles in the process's table, in all or of one kind.
size_t OpenHandles();
size_t OpenHandles(core::ObjectKind kind);

// The process's session (default 0) and the active console session (default 1).
void SetProcessSession(DWORD session);
void SetActiveConsoleSession(DWORD session);

// The next n CreateThread calls (and so AfxBeginThread) fail.
void FailNextThreadStarts(DWORD n);

}  // namespace emu::kernel
