/*
 * Serves numbered lines of the message file and shows them on the message rows. GETMSG loads the
 * whole file into messagesState().messageFile on first use and answers from memory until message
 * 999 clears it. Each read records a status in lastReadStatus. WRTMSG fetches a message, captures
 * that status at once, lays the appended text into it and shows it. It then always asks for
 * message 999, so the next request reads the file again.
 */
#include "messages/message_file.h"

#include <algorithm>

#include "core/log.h"
#include "core/paths.h"
#include "core/said.h"
#include "core/textio.h"
#include "messages/keyboard.h"
#include "messages/message_rows.h"
#include "messages/state.h"

namespace kest {
namespace {

constexpr const char* kMessageFile = "DATA\\MESSAGES.FTN";
constexpr int kErrorRow = 3;

// Read failures: the status that WRTMSG reports ("Error="); 0 when the last
// read went well.
int& lastReadStatus() {
    static int s = 0;
    return s;
}

std::string failure(int n, const std::string& why) {
    const std::string text = "Message file " + std::string(kMessageFile) + " " + why;
    core::logLine(text);
    WTQAVLN(kErrorRow, text);
    BEEP();
    (void)n;
    return {};
}

}  // namespace

std::string GETMSG(int n, int length) {
    auto& f = messagesState().messageFile;
    const size_t width = size_t(std::max(length, 0));
    if (n == 999) {
        f.open = false;
        f.lines.clear();
        return std::string(width, ' ');
    }
    lastReadStatus() = 0;
    if (n == 0) return std::string(width, ' ');
    if (!f.open) {
        // A failed load leaves open false, so the next request tries the file again; status 29 is
        // what WRTMSG later shows as Error=.
        if (!core::readLines(core::mapPath(kMessageFile), f.lines)) {
            f.lines.clear();
            lastReadStatus() = 29;
            failure(n, "cannot be opened");
            return std::string(width, ' ');
        }
        f.open = true;
    }
    if (n < 1 || size_t(n) > f.lines.size()) {
        lastReadStatus() = -1;
        failure(n, "has no message " + std::to_string(n));
        return std::string(width, ' ');
    }
    // Message n is lines[n - 1], and a longer line is cut to 77 characters before it is fitted to
    // width.
    std::string m = f.lines[size_t(n - 1)].substr(0, 77);
    return core::fmtA(m, int(width));
}

void WRTMSG(int row, int n, int colour, int beep, int wait, std::string_view appended, int appendedLength) {
    (void)colour;
    std::string buf = GETMSG(n, 78);
    // The status is taken now, because GETMSG(24) below resets it to 0.
    const int readStatus = lastReadStatus();
    if (appendedLength > 0) {
        const std::string t = core::trimRight(buf);
        // The appended text starts two columns after the trimmed message: "DONE" (4 characters)
        // gives c = 6, leaving column 5 blank, and the copy stops at column 77.
        const size_t c = t.empty() ? 1 : size_t(std::min<int>(77, int(t.size()) + 2));
        std::string_view a = appended.substr(0, size_t(std::min<int>(appendedLength, int(appended.size()))));
        for (size_t i = 0; i < a.size() && c + i <= 77; ++i) buf[c - 1 + i] = a[i];
    }
    const int r = std::max(row, 1);
    // What the message file says reports a problem: it is noted as said,
    // and the table of texts said tells an error from a notice.
    if (!core::trimRight(buf).empty()) {
        WTQAVLN(r, buf.substr(0, 77));
        core::noteSaid(buf.substr(0, 77), core::SaidAs::Error);
        if (beep == 1) BEEP();
        if (wait == 1) {
            // The prompt asks for Enter: other keys are passed over.
            WTQAVLN(r + 1, GETMSG(24));
            int code = 0, extended = 0;
            do {
                DIRIKEYS(code, extended);
            } while (code != 13 || extended != 0);
        }
    } else {
        // This branch is reached only when both the message and the appended text are blank; a
        // missing message with an appended text shows that text from column 1 instead.
        WTQAVLN(r, "Message file /DATA/MESSAGES.FTN is in error");
        core::noteSaid("Message file /DATA/MESSAGES.FTN is in error: message " + std::to_string(n),
                       core::SaidAs::Error);
        WTQAVLN(r + 1, "Message #=" + core::fmtI(n, 4) + "  Error=" + core::fmtI(readStatus, 4) +
                           " - Hit any key to continue");
        BEEP();
        GETCHAR(0);
    }
    GETMSG(999);
}

}  // namespace kest
