#include "console/console_state.h"

#include "emu/machine.h"

namespace emu::console {

State& TheState() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static State& state = *new State;
  return state;
}

namespace {

void Reset() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  // The handle table forgets its handles on its own reset; only ours go here.
  s.output = nullptr;
  s.outputObject.reset();
  s.allocCalls = 0;
  s.text.clear();
  s.bufferSize = COORD{80, 300};
  s.desktops.clear();
  s.created.clear();
  s.defaultDesktop.reset();
  s.threadDesktop = nullptr;
  s.failNextCreateDesktop = 0;
}

struct Registrar {
  Registrar() { RegisterArea({"console", 40, Reset, nullptr, nullptr}); }
} registrar;

}  // namespace
}  // namespace emu::console
