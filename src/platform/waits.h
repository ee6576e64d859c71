// Timing services: sleeping, the wall clock and the beep. A wait that nobody
// can watch (no display, or the unattended run) takes no time.
//
// The sleep and the clock go through a TimeSource: the platform's own until
// the program binds the shell's at start-up (the shell's pause keeps the
// window alive while it waits); tests bind one of their own so that nothing
// really sleeps.
#pragma once

namespace kest::platform {

struct ClockTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    int year = 0, month = 0, day = 0;  // the local date (month and day from 1)
};

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Waits the given seconds (above 0).
    virtual void sleep(double seconds) = 0;
    // The local wall-clock time and date.
    virtual ClockTime now() = 0;
};

// The platform's own: sleeps (never spins) while a person is at the screen,
// not at all otherwise; the local clock.
TimeSource& systemTime();
// The source the waits use from now on.
void bindTimeSource(TimeSource& source);
TimeSource& timeSource();

// Sleeps for the given seconds through the bound source.
void sleepSeconds(double seconds);
// Local wall-clock time of the bound source.
ClockTime wallClock();

// A short tone (1000 Hz for 100 ms where the platform can; the system bell).
void beep();

}  // namespace kest::platform
