/*
 * Plays the other process behind a named mutex and event without keeping any state of its own:
 * what exists, is signalled or is held is asked of the emulated kernel on each call. g_lock joins
 * each check and the step that follows it into one action against other peer calls. Create comes
 * first; signal, hold, release and close are refused until both objects exist.
 */
#include "notify_peer.h"

#include <mutex>

#include "emu/kernel.h"
#include "windows.h"

namespace notebook {
namespace {

// The peer's own view of whether it made its objects; the kernel face counts references.
std::mutex g_lock;

// One object alone counts as absent, so the pair is treated as a unit.
bool Exists() { return emu::kernel::State(kNotifyMutexName).exists && emu::kernel::State(kNotifyEventName).exists; }

bool RequireObjects(std::string& error) {
  if (Exists()) return true;
  error = "the peer's notification objects do not exist (run: peer notify create)";
  return false;
}

}  // namespace

bool NotifyPeerCreate(std::string& error) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Exists()) {
    error = "the peer's notification objects exist already";
    return false;
  }
  // The mutex is made first; if the event then cannot be made, the mutex is closed again and no
  // half pair stays behind.
  if (!emu::kernel::CreateMutex(kNotifyMutexName) || !emu::kernel::CreateEvent(kNotifyEventName, true, false)) {
    emu::kernel::Close(kNotifyMutexName);
    error = "a notification name is taken by another kind of object";
    return false;
  }
  return true;
}

bool NotifyPeerSignal(std::string& error) {
  std::lock_guard<std::mutex> guard(g_lock);
  return RequireObjects(error) && emu::kernel::Signal(kNotifyEventName);
}

bool NotifyPeerClose(std::string& error) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!RequireObjects(error)) return false;
  // A held mutex goes back before the peer lets go of it.
  emu::kernel::Release(kNotifyMutexName);
  emu::kernel::Close(kNotifyMutexName);
  emu::kernel::Close(kNotifyEventName);
  return true;
}

bool NotifyPeerHold(std::string& error) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!RequireObjects(error)) return false;
  // A Win32 mutex lets its owner take it again and then wants as many releases, so a second hold
  // is refused here.
  if (emu::kernel::State(kNotifyMutexName).held) {
    error = "the peer holds the notification mutex already";
    return false;
  }
  // The zero timeout keeps this from waiting with g_lock held, which would shut out the other peer
  // calls.
  if (emu::kernel::Hold(kNotifyMutexName, 0) != WAIT_OBJECT_0) {
    error = "the notification mutex is held by another thread";
    return false;
  }
  return true;
}

bool NotifyPeerRelease(std::string& error) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!RequireObjects(error)) return false;
  if (!emu::kernel::Release(kNotifyMutexName)) {
    error = "the peer does not hold the notification mutex";
    return false;
  }
  return true;
}

std::string NotifyPeerState() {
  if (!Exists()) return "absent";
  std::string state = "created";
  if (emu::kernel::State(kNotifyEventName).signalled) state += ", signalled";
  if (emu::kernel::State(kNotifyMutexName).held) state += ", held";
  return state;
}

}  // namespace notebook
