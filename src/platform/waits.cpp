#include "platform/waits.h"

#include <QApplication>
#include <QTime>
#include <chrono>
#include <thread>

#include "platform/dialogs.h"

namespace kest::platform {
namespace {
std::function<void(double)>& sleeper() {
    static std::function<void(double)> s;
    return s;
}
std::function<ClockTime()>& clockSource() {
    static std::function<ClockTime()> c;
    return c;
}
}  // namespace

void sleepSeconds(double seconds) {
    if (seconds <= 0.0) return;
    if (sleeper()) {
        sleeper()(seconds);
        return;
    }
    if (!interactive()) return;  // nobody is watching: the wait takes no time
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void setSleeper(std::function<void(double)> s) { sleeper() = std::move(s); }

ClockTime wallClock() {
    if (clockSource()) return clockSource()();
    QTime t = QTime::currentTime();
    return ClockTime{t.hour(), t.minute(), t.second(), t.msec() / 10};
}

void setClock(std::function<ClockTime()> c) { clockSource() = std::move(c); }

void beep() {
    if (interactive()) QApplication::beep();
}

}  // namespace kest::platform
