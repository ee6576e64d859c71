// Binds the interfaces through which lower folders reach the shell's
// services: the menu services, and the input and time sources of the
// command processor's waits. Called once at start-up, before the start-up
// sequence runs, and by the test main before every case.
#pragma once

namespace kest {

void bindAppInterfaces();

}  // namespace kest
