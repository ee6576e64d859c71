/*
 * Builds the status bar's specification line from the five captions parsed out of message 20, the
 * current field selection and the open grid file. It then appends the valid date, the display-mode
 * and resolution letters and the file name, each placed after the text already there. The result
 * goes into CommandState::SpecificationLine and is shown unless the status line is held.
 */
#include "command/spec_line.h"

#include <algorithm>
#include <vector>

#include "command/interfaces.h"
#include "command/state.h"
#include "command/status_bar.h"
#include "core/textio.h"
#include "griddata/inventory_cache.h"
#include "griddata/state.h"
#include "messages/message_file.h"
#include "messages/text_utils.h"
#include "output/date_texts.h"
#include "output/display_mode.h"

namespace kest {
namespace {

// A blank caption becomes one blank, so its value still stays apart from the value before it.
std::string caption(const std::string& field) {
    std::string c = core::trimRight(field);
    return c.empty() ? std::string(" ") : c;
}

// Writes text into the line from 1-based column col.
void put(std::string& line, size_t col, std::string_view text) {
    // col must be at least 1; characters that would fall past the end of line are dropped rather
    // than written.
    for (size_t i = 0; i < text.size() && col - 1 + i < line.size(); ++i) line[col - 1 + i] = text[i];
}

}  // namespace

void WTSPECLN() {
    auto& cmd = commandState();
    const std::string tmpl = GETMSG(20, 100);
    GETMSG(999);
    std::vector<std::string> f;
    const char flag = PARSE1(tmpl, 100, 6, 8, f);
    // Any flag other than '0' from PARSE1 is reported through message 3,16 with the flag
    // character, and the stored line is left unchanged.
    if (flag != '0') {
        WRTMSG(3, 16, 12, 1, 1, std::string(1, flag), 1);
        return;
    }
    const auto& sel = griddataState().fieldSelection;
    const auto file = command::gridFiles().view();
    std::string text = caption(f[0]) + sel.CurrentLevelCode.str() + " " + caption(f[1]) +
                       sel.LayerLevels[0].str() + "/" + sel.LayerLevels[1].str() + " " + caption(f[2]) +
                       core::fmtI(sel.ForecastHour, 3) + " " + caption(f[3]) +
                       core::fmtI(sel.HourPair[0], 3) + "/" + core::fmtI(sel.HourPair[1], 3) + " " +
                       caption(f[4]) + file.modelId.str();
    std::string line = core::fmtA(text, 100);
    // end() is evaluated again before each put, so every piece starts after the text written so
    // far; e.g. text ending in column 70 puts the date from column 73.
    auto end = [&] { return core::trimRight(line).size(); };

    put(line, end() + 3, core::trimRight(FMTDAT(3, 0)));  // two blanks, then the date
    int mode = 1;
    char modeChar = ' ', resChar = ' ';
    GETDSRS(mode, modeChar, resChar);
    // One blank, then the mode letter, a slash and the resolution letter.
    put(line, end() + 2, std::string{modeChar, '/', resChar});
    // The file's own name: a file opened by its path would show only the
    // start of its folder.
    put(line, end() + 2, core::fmtA(griddata::shownFileName(file.fileName), 20));
    cmd.SpecificationLine = line;
    if (cmd.StatusLineHold == 0) WRITESTATUSBAR();
}

}  // namespace kest
