// Timing services: sleeping, the wall clock and the beep. A wait that nobody
// can watch (no display, or the unattended run) takes no time; tests put in
// their own sleeper and clock so that nothing really sleeps.
#pragma once
#include <functional>

namespace kest::platform {

struct ClockTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Sleeps (never spins) for the given seconds: through the installed sleeper
// when there is one, really when a person is at the screen, not at all
// otherwise.
void sleepSeconds(double seconds);
void setSleeper(std::function<void(double seconds)> sleeper);  // empty: back to the default

// Local wall-clock time, or the installed clock's.
ClockTime wallClock();
void setClock(std::function<ClockTime()> clock);  // empty: back to the default

// A short tone (1000 Hz for 100 ms where the platform can; the system bell).
void beep();

}  // namespace kest::platform
