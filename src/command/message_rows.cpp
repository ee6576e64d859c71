// Minimal message rows: each row is kept in the command state and logged.
#include "command/message_rows.h"

#include "command/state.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/textio.h"

namespace kest {

static void putRow(int row, std::string_view text) {
    auto& m = globals().command.messageArea;
    if (row < 1) row = 1;
    std::string t = trimRight(text).substr(0, 78);
    if (int(m.rows.size()) < row) m.rows.resize(size_t(row));
    m.rows[size_t(row - 1)] = t;
    logLine("MSG " + std::to_string(row) + ": " + t);
}

void WTQAVLN(int row, std::string_view text) { putRow(row, text); }
void BLQAVLN(int n) { globals().command.messageArea.messageLineCounter = n + 1; }
void WTQAVMSG(std::string_view text, std::string_view value, int row, int /*mode*/) {
    std::string t = trimRight(text);
    if (!value.empty()) t += " " + std::string(value);
    putRow(row + 1, t);
}
void TWAIT(int /*seconds*/) {}

}  // namespace kest
