// Scripted stand-ins for the person at the screen: the command bar's
// messages, keystrokes, the sleep and the clock. Setting any of them binds a
// fake input and time source; what is left empty behaves as the program's
// own (WindowWaits). Setting all of them empty binds the program's own again;
// the test main does so before every case.
#pragma once
#include <functional>
#include <optional>

#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest::test {

void fakeSleeper(std::function<void(double seconds)> sleeper);
void fakeClock(std::function<platform::ClockTime()> clock);
void fakeCommandBar(std::function<std::optional<platform::BarMessage>()> source);
void fakeKeys(std::function<std::optional<int>()> source);
// Empties all four and binds the program's own sources.
void clearPlatformFakes();

}  // namespace kest::test
