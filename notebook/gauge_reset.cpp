/*
 * The running flag has no copy in this code: setting it signals or resets the named kernel event,
 * and reading it queries that event. The state key and the two functions therefore agree.
 * InstallGaugeReset has to create the event before a set can be expected to succeed.
 */
#include "notebook/gauge_reset.h"

#include <string>

#include "emu/kernel.h"
#include "notebook/state_keys.h"

namespace notebook {

void InstallGaugeReset() {
  emu::kernel::CreateEvent(kGaugeResetEventName, true, false);
  RegisterStateKey({"bkgnd.gauge_reset", "the background process's battery gauge reset running, 0 or 1",
                    [] { return std::string(IsGaugeResetRunning() ? "1" : "0"); },
                    [](const std::string& value, std::string& error) {
                      if (value != "0" && value != "1") {
                        error = "expected 0 or 1";
                        return false;
                      }
                      if (!SetGaugeResetRunning(value == "1")) {
                        error = "the gauge-reset event is not there";
                        return false;
                      }
                      return true;
                    }});
}

bool SetGaugeResetRunning(bool running) {
  return running ? emu::kernel::Signal(kGaugeResetEventName) : emu::kernel::Reset(kGaugeResetEventName);
}

bool IsGaugeResetRunning() {
  const emu::kernel::ObjectState state = emu::kernel::State(kGaugeResetEventName);
  // A missing event reads as not running, so the key shows 0 both when the event is absent and
  // when it is merely reset.
  return state.exists && state.signalled;
}

}  // namespace notebook
