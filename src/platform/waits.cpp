/*
 * Sends sleeping and the clock through a bindable TimeSource, which falls back to a lazily built
 * SystemTime until bindTimeSource is called; beeps go to the window kit. The bound source is kept
 * by pointer, so it must outlive its use.
 */
#include "platform/waits.h"

#include <QDateTime>
#include <chrono>
#include <thread>

#include "platform/dialogs.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {

class SystemTime : public TimeSource {
  public:
    void sleep(double seconds) override {
        if (!interactive()) return;  // nobody is watching: the wait takes no time
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    ClockTime now() override {
        const QDateTime now = QDateTime::currentDateTime();
        const QTime t = now.time();
        const QDate d = now.date();
        // Dividing by 10 turns milliseconds into hundredths; for example, 987 ms gives 98.
        return ClockTime{t.hour(), t.minute(), t.second(), t.msec() / 10, d.year(), d.month(), d.day()};
    }
};

TimeSource* g_timeSource = nullptr;

}  // namespace

TimeSource& systemTime() {
    static SystemTime s;
    return s;
}

void bindTimeSource(TimeSource& source) { g_timeSource = &source; }

TimeSource& timeSource() { return g_timeSource ? *g_timeSource : systemTime(); }

void sleepSeconds(double seconds) {
    // Zero or negative waits return here, so a source only ever sees positive seconds.
    if (seconds <= 0.0) return;
    timeSource().sleep(seconds);
}

ClockTime wallClock() { return timeSource().now(); }

void beep() {
    if (!interactive()) return;
    if (WindowKit* kit = windowKit()) kit->beep();
}

}  // namespace kest::platform
