/*
 * Keeps the message rows in messagesState().messageArea and writes them through GRFTXT, which also
 * logs each row and records the last real message. WTQAVLN, the sayError and sayNotice seams and
 * WTQAVMSG all end in GRFTXT. sayError and sayNotice also note the text as said. writePromptRow
 * keeps a message that is on row 1 in view by copying it lower before the prompt takes row 1.
 */
#include "messages/message_rows.h"

#include <algorithm>

#include "core/log.h"
#include "core/said.h"
#include "core/textio.h"
#include "messages/keyboard.h"
#include "messages/message_file.h"
#include "messages/state.h"

namespace kest {
namespace {

// Rows are 1-based and row must be at least 1; the vector grows to row entries so that rows[row -
// 1] exists.
void setRow(int row, const std::string& text) {
    auto& m = messagesState().messageArea;
    if (int(m.rows.size()) < row) m.rows.resize(size_t(row));
    m.rows[size_t(row - 1)] = text;
}

}  // namespace

void GRFTXT(int row, int, int, std::string_view text) {
    const int r = std::max(row, 1);
    // Clear the band first: rows 1 and 2 together for row argument 2.
    if (row == 2) setRow(1, "");
    setRow(r, "");
    std::string t = core::trimRight(text);
    if (t.size() > 78) t.resize(78);
    setRow(r, t);
    core::logLine("MSG " + std::to_string(r) + ": " + t);
    const std::string said = core::trim(t);
    // Prompt rows and level rows are matched by prefix (rfind at 0 is a starts-with test) and are
    // not counted as messages.
    if (!said.empty() && said.rfind("INPUT 4 CHARACTER COMMANDS", 0) != 0 && said.rfind("PRESS [Enter]", 0) != 0 &&
        said.rfind("PROCESSING LEVEL", 0) != 0) {
        auto& m = messagesState().messageArea;
        m.lastMessage = said;
        ++m.messagesWritten;
    }
}

void messages::sayError(int row, std::string_view text) {
    WTQAVLN(row, text);
    core::noteSaid(text, core::SaidAs::Error);
}

void messages::sayError(std::string_view text, std::string_view value, int row, int mode) {
    // Noted before the wait: the text is said once it is on the row.
    std::string said(core::trimRight(text));
    // The noted text is the trimmed text and the trimmed value joined by one blank, as the row
    // shows them.
    if (!core::trim(value).empty()) said += " " + core::trim(value);
    core::noteSaid(said, core::SaidAs::Error);
    WTQAVMSG(text, value, row, mode);
}

void messages::sayNotice(int row, std::string_view text) {
    WTQAVLN(row, text);
    core::noteSaid(text, core::SaidAs::Notice);
}

void WTQAVLN(int row, std::string_view text) { GRFTXT(row, 1, 2, text); }

// BLQAVLN(0) puts the next message back on row 1.
void BLQAVLN(int n) { messagesState().messageArea.messageLineCounter = n + 1; }

void messages::clearMessageArea() {
    auto& m = messagesState().messageArea;
    m.rows.clear();
    m.messageLineCounter = 1;
}

void messages::writePromptRow(std::string_view text) {
    auto& m = messagesState().messageArea;
    // A message of this command on row 1 moves to the row after the last
    // one written; an earlier prompt there is simply replaced.
    if (!m.rows.empty() && !core::trimRight(m.rows[0]).empty() &&
        m.rows[0].rfind("INPUT 4 CHARACTER COMMANDS", 0) != 0) {
        // last walks back over blank rows but stops at 1. Rows {"ERR", "", ""} give last 1, so the
        // message goes to row 2; rows {"ERR", "NOTE"} send it to row 3.
        size_t last = m.rows.size();
        while (last > 1 && core::trimRight(m.rows[last - 1]).empty()) --last;
        // The row is copied out before setRow runs, because setRow may resize rows and would leave
        // a reference into it dangling.
        const std::string message = m.rows[0];
        setRow(int(last) + 1, message);
    }
    WTQAVLN(1, text);
}

void WTQAVMSG(std::string_view text, std::string_view value, int row, int mode) {
    std::string prompt;
    if (mode == 2 || mode == 4) {
        // Only the first 35 characters of the prompt message are used, and the file is closed
        // again right away.
        prompt = core::trimRight(GETMSG(mode == 2 ? 251 : 119).substr(0, 35));
        GETMSG(999);
    }
    std::string t = core::fmtA(text, 78);
    const size_t len = core::trimRight(t).size();
    // Example: the text "BAD FILE" has L = 8, so the value goes in from index 9, which is column
    // 10.
    if (!core::trimRight(value).empty() && len + 2 <= 78) {
        // The value from column L + 2, cut at column 78.
        for (size_t i = 0; i < value.size() && len + 1 + i < 78; ++i) t[len + 1 + i] = value[i];
    }
    if (mode == 4) {
        const size_t l = core::trimRight(t).size();
        if (prompt.size() + l < 78) {
            // The prompt joins the trimmed line with no blank between them; when it would reach
            // column 78, the mode falls back to 1, a timed wait.
            for (size_t i = 0; i < prompt.size(); ++i) t[l + i] = prompt[i];
        } else {
            mode = 1;
        }
    }
    GRFTXT(std::max(row + 1, 1), 1, 2, t);
    switch (mode) {
        case 1:
        case 5:
            // A negative count waits three seconds without writing the pausing row, so the message
            // stays in view.
            TWAIT(-3);
            break;
        case 2:
            GRFTXT(1, 1, 2, prompt);
            GETCHAR(0);
            break;
        case 3:
        case 4:
            GETCHAR(0);
            break;
        default:
            break;
    }
}

void CWRITE(std::string_view, int, int& status) { status = 1; }
void LOCATE(int, int) {}
void POSLIN(int& row, int& column) {
    row = 0;
    column = 0;
}
void WRTSTR(std::string_view text, int, int, int) {
    for (size_t i = 0; i < text.size(); ++i) {
        LOCATE(0, int(i));
        CHRWRT(0, 0, 0, 0, 0);
    }
}
void CHRWRT(int, int, int, int, int) {}
// CLRMSG hands 80 blanks to CWRITE, which draws nothing.
void CLRMSG(int row) {
    int status = 0;
    CWRITE(std::string(80, ' '), 25 - row, status);
}

}  // namespace kest
