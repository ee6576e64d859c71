/*
 * Blocking waits and the beep, all timed or sounded through the platform layer.
 */
#include "messages/waits.h"

#include <cstdlib>

#include "core/textio.h"
#include "messages/message_rows.h"
#include "platform/waits.h"

namespace kest {

void TWAIT(int n) {
    const int count = std::abs(n);
    // Waits |n| steps of one second each. A positive n first shows the countdown and the time on
    // row 1, restarting the rows. A negative n waits silently.
    for (int remaining = count; remaining > 0; --remaining) {
        if (n > 0) {
            const auto t = platform::wallClock();
            BLQAVLN(0);
            WTQAVLN(1, " PAUSING " + core::fmtI(remaining, 2) + " SECONDS ----- THE CURRENT TIME IS " +
                           core::fmtI(t.hour, 3) + ":" + core::fmtI(t.minute, 2) + ":" +
                           core::fmtI(t.second, 2));
        }
        platform::sleepSeconds(1.0);
    }
}

void MSTWAIT(int n) {
    // n is in hundredths of a second, and zero or less returns at once.
    if (n > 0) platform::sleepSeconds(n / 100.0);
}

void BEEP() { platform::beep(); }

}  // namespace kest
