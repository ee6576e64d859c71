/*
 * Gives the display mode and the thinning step as two characters: GETDSRS reads the three mode
 * letters once per run from message 230 and maps the section modes and the retrieval step onto
 * them, and LSTDSRS shows the pair on the message line.
 */
#include "output/display_mode.h"
#include "maps/state.h"

#include <algorithm>
#include <vector>

#include "griddata/state.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "output/state.h"

namespace kest {

void GETDSRS(int& mode, char& modeChar, char& resChar) {
    auto& l = outputState().displayModeLetters;
    if (!l.loaded) {
        std::vector<std::string> f;
        if (PARSE1(GETMSG(230), 77, 3, 1, f) != '0') return;
        for (int i = 0; i < 3; ++i) l.letters[size_t(i)] = f[size_t(i)][0];
        l.loaded = true;
    }
    const auto& modes = mapsState().sectionAndDisplayState;
    // A time section outranks a cross section; both modes at 1 mean plan view.
    mode = modes.TimeSectionMode != 1 ? 3 : modes.CrossSectionMode != 1 ? 2 : 1;
    modeChar = l.letters[size_t(mode - 1)];
    // A step below 1 counts as 1; 16 gives 'A', while a step such as 20 leaves resChar as it was.
    const int s = std::max(1, int(griddataState().retrievalWindow.step));
    if (s >= 0 && s < 10)
        resChar = char('0' + s);
    else if (s >= 10 && s < 16)
        resChar = '*';
    else if (s == 16)
        resChar = 'A';
    else if (s == 32)
        resChar = 'B';
    else if (s == 64)
        resChar = 'C';
    else if (s == 128)
        resChar = 'D';
    else if (s == 256)
        resChar = 'E';
}

void LSTDSRS() {
    int mode = 1;
    char modeChar = ' ', resChar = ' ';
    GETDSRS(mode, modeChar, resChar);
    WTQAVMSG(std::string("Display mode/resolution:") + modeChar + "/" + resChar, " ", 0, 0);
}

}  // namespace kest
