// The product's other process as far as the driver's notification poll sees
// it: it owns the named mutex and the manual-reset event, signals the event
// when it has something to tell, and holds the mutex while it updates.
// It acts through the kernel objects' face, as another process would: its
// objects live until it closes them or the machine is reset.
#pragma once
#include <string>

namespace notebook {

inline constexpr char16_t kNotifyMutexName[] = u"Global\\TavrinPlexaNotifyMutex";
inline constexpr char16_t kNotifyEventName[] = u"Global\\TavrinPlexaNotifyEvent";

// Each answers false when the step cannot be taken (with the reason in error):
// create when the objects exist already, the others when they do not.
bool NotifyPeerCreate(std::string& error);
bool NotifyPeerSignal(std::string& error);
bool NotifyPeerClose(std::string& error);
// Takes the mutex (a poll then waits) and gives it back.
bool NotifyPeerHold(std::string& error);
bool NotifyPeerRelease(std::string& error);

// "absent", or "created" with ", signalled" and ", held" as they apply.
std::string NotifyPeerState();

}  // namespace notebook
