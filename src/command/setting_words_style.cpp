// The setting words that choose how the next display is drawn: contour
// interval and value limits, number and smoothing of contours, the label
// format, contour display mode and colour scheme, vector and line styles,
// plus signs, colours, thinning of the plotted grid, the panel drawn into, a
// map list for the next map and the status label. They set the state the
// displays read; the displays themselves live in other folders.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "command/interfaces.h"
#include "command/setting_words_internal.h"
#include "command/state.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "output/display_mode.h"
#include "output/print_screen.h"
#include "output/state.h"
#include "planview/display_dispatcher.h"
#include "planview/grid_values.h"
#include "planview/state.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest {
namespace {

PlotState& plot() { return graphicsState().plotState; }
ContourControlBlock& contour() { return planviewState().contourControlBlock; }

bool inPlanView() {
    const auto& sd = mapsState().sectionAndDisplayState;
    return sd.CrossSectionMode == 1 && sd.TimeSectionMode == 1;
}

// An integer written in the word with its blanks ignored (" 1 5" is 15);
// nullopt for a blank word or one that is no integer.
std::optional<int> wordInteger(Word w) {
    std::string t;
    for (char ch : w.str())
        if (ch != ' ') t += ch;
    if (t.empty()) return std::nullopt;
    size_t k = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (k == t.size()) return std::nullopt;
    for (size_t i = k; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    return std::stoi(t);
}

void refuse(const std::string& text) {
    WTQAVLN(3, text);
    core::logLine("FLGSET:" + text);
}

}  // namespace

// "CNUM" as the first word: the second word is the most contour levels one
// contouring may draw. A second word that is no integer leaves the count.
// The contouring takes 50 to 200 levels: a count outside is said with the
// count taken.
bool command::contourCountWord(FlgsetCall& c) {
    if (c.first != Word("CNUM")) return false;
    if (auto v = wordInteger(c.wordAt(2))) {
        contour().MaxContourLevels = *v;
        if (*v < 50 || *v > 200) {
            const std::string text = " CNUM " + std::to_string(*v) + ": THE CONTOURS TAKE 50 TO 200 LEVELS, " +
                                     std::to_string(*v < 50 ? 50 : 200) + " TAKEN";
            core::logLine("FLGSET:" + text);
            messages::sayNotice(3, text);
        }
    } else {
        // A count that is no whole number changes nothing: the set fails,
        // saying what it wants.
        const std::string given = core::trim(c.wordAt(2).str());
        const std::string text = " CNUM REFUSED: " + (given.empty() ? std::string("NO COUNT GIVEN") : given + " IS NO WHOLE NUMBER") +
                                 ": THE COUNT OF CONTOUR LEVELS IS UNCHANGED (CNUM 100)";
        core::logLine("FLGSET:" + text);
        messages::sayError(3, text);
        c.handled(900);
        return true;
    }
    c.handled(999);
    return true;
}

// "THN" and a step as the first word: the thinning of the plotted grid.
// Digits give the step itself, letters "A".."K" the powers of two 16 .. 16384;
// "0" only shows the resolution. Sections keep their own resolution.
bool command::thinningWord(FlgsetCall& c) {
    if (!c.first.first3("THN")) return false;
    c.handled(999);
    if (!inPlanView()) return true;
    const char ch = c.fc[3];
    if (ch == '0') {
        LSTDSRS();
    } else if (ch >= '1' && ch <= '9') {
        plot().ThinningStep = int16_t(ch - '0');
        SUBSET();
        LSTDSRS();
    } else if (ch >= 'A' && ch <= 'K') {
        plot().ThinningStep = int16_t(1 << (ch - 61));
        SUBSET();
        LSTDSRS();
    } else if (ch >= 'L' && ch <= 'Z') {
        // 2 to the power 15 and beyond does not fit the step.
        refuse(" THINNING STEP " + c.first.str() + " TOO LARGE - STEP NOT CHANGED");
    }
    return true;
}

bool command::allPanelsWord(FlgsetCall& c) {
    if (c.current != Word("ALWN")) return false;
    graphicsState().AllPanelsFlag = -1;
    c.handled(1000);
    return true;
}

// The status label of each display is written only while the switch is on.
bool command::statusTagWord(FlgsetCall& c) {
    int on = 0;
    if (c.current == Word("STON"))
        on = 1;
    else if (c.current != Word("STOF"))
        return false;
    outputState().labelInputs.statusTagOn = on;
    c.handled(1000);
    return true;
}

// "MAP" and a fourth character: the next map reading takes the map list
// USER\<word>.DAT once instead of its default.
bool command::mapListWord(FlgsetCall& c) {
    if (!c.current.first3("MAP") || c.c[3] == ' ') return false;
    core::logLine("FLGSET: CCMD = " + c.current.str());
    auto& flags = settingsState().settingsStore.mapSourceFlags;
    flags.ListOverrideFlag = true;
    flags.ListOverrideName = c.current.str();
    c.handled(1000);
    return true;
}

// The contour interval ("C"), lower ("G") and upper ("L") value limit words.
// With a file of ensemble probabilities open they are no setting words.
bool command::contourNumberWord(FlgsetCall& c) {
    if (griddataState().flags.EnsembleProbabilityFlag) return false;
    if (c.current == Word("CINH")) {  // convective inhibition, a parameter
        c.handled(0);
        return true;
    }
    if (c.current == Word("CINT")) return false;
    const auto v = messages::familyNumberWord(c.current);
    if (!v) return false;
    // A word that cannot be drawn as written is refused, saying why; the
    // setting stays as it was and the set fails.
    auto refuse = [&c](const std::string& why) {
        const std::string text = " " + core::trim(c.current.str()) + " REFUSED: " + why;
        core::logLine("FLGSET:" + text);
        messages::sayError(2, text);
        c.handled(900);
        return true;
    };
    // A decimal point after one digit ("C0.5") gave no value at all and the
    // automatic interval was drawn: the named form takes the point.
    if (c.isDigit(1) && c.c[2] == '.') {
        const std::string named = std::string(1, c.c[0]) + (c.c[0] == 'C' ? "I" : "T") + ".";
        return refuse(std::string(c.c[0] == 'C' ? "AN INTERVAL" : "A LIMIT") + " WITH A POINT IS WRITTEN " +
                      named + "n (" + named + "5 FOR 0.5)");
    }
    auto& limits = graphicsState().plotScaleState;
    // A limit as written ("300", "0.5").
    auto number = [](float x) {
        std::string t = core::trim(core::fmtF(x, 16, 4));
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            const bool point = t.back() == '.';
            t.pop_back();
            if (point) break;
        }
        return t;
    };
    switch (c.c[0]) {
        case 'C':
            // A negative interval is kept as written: the level choice takes
            // its size as the guess of an automatic interval (C-30 draws
            // every 40).
            plot().ContourInterval = float(*v);
            break;
        default: {
            // Limits that leave no value between them draw nothing.
            const float lower = c.c[0] == 'G' ? float(*v) : limits.ContourLowerLimit;
            const float upper = c.c[0] == 'G' ? limits.ContourUpperLimit : float(*v);
            if (lower >= upper)
                return refuse("NO VALUE LIES BETWEEN LOWER LIMIT " + number(lower) + " AND UPPER LIMIT " +
                              number(upper));
            limits.ContourLowerLimit = lower;
            limits.ContourUpperLimit = upper;
            break;
        }
    }
    c.handled(1000);
    return true;
}

// Label format words. The code's last two decimal digits carry the digit
// count ("nDGT") or the tens digit of "MODn"; its hundreds carry the digit of
// the scale words ("DM" and "SC" with "+", "L", "-" or "0" and a digit; 99
// for the digit 0), which also give its sign.
bool command::labelFormatWord(FlgsetCall& c) {
    int32_t& code = contour().LabelDigitsCode;
    const Word w = c.current;
    if (c.isDigit(0) && c.c[1] == 'D' && c.c[2] == 'G' && c.c[3] == 'T') {
        if (code == 0) code = c.d[0];
        c.handled(1000);
        return true;
    }
    if ((w.first2("DM") || w.first2("SC")) &&
        std::string_view("+L-0").find(c.c[2]) != std::string_view::npos && c.isDigit(3)) {
        if (code >= 1 && code <= 9) code = 0;
        const int r = std::abs(code) % 100;
        const int magnitude = c.d[3] != 0 ? 100 * c.d[3] + r : 9900 + r;
        const bool negative = w.first2("DM") ? c.c[2] == '-' : c.c[2] != '-';
        code = negative ? -magnitude : magnitude;
        c.handled(1000);
        return true;
    }
    if (w.first3("MOD") && c.d[3] >= 1 && c.d[3] <= 9) {
        if (code >= 1 && code <= 9) code = 0;
        const int sign = code < 0 ? -1 : 1;
        code = sign * (100 * (std::abs(code) / 100) + 10 * c.d[3]);
        c.handled(1000);
        return true;
    }
    return false;
}

// Vector, line, sign and contour styles, and the colour-scheme words that a
// contour style reads from its right.
bool command::displayStyleWord(FlgsetCall& c) {
    struct Choice {
        const char* word;
        int value;
    };
    static constexpr Choice kVectors[] = {{"AROW", 0}, {"BARB", 1}, {"STRM", 2}};
    static constexpr Choice kLines[] = {{"LINE", 0}, {"DOTS", 1}, {"DASH", 2}, {"LDSH", 3}, {"DDSH", 4}};
    static constexpr Choice kSigns[] = {{"PMNS", 0}, {"PPLS", 1}};
    struct Style {
        const char* word;
        int mode;
        const char* scheme;  // prefix of the scheme word it takes from its right
    };
    static constexpr Style kStyles[] = {
        {"CTLN", 1, nullptr}, {"CTLG", 2, "CLN"}, {"CTFP", 3, "CFP"}, {"CTFC", 4, "CFC"}, {"CTFG", 5, "CFG"}};

    const Word w = c.current;
    auto pick = [&](const auto& table, auto&& store) {
        for (const auto& e : table)
            if (w == Word(e.word)) {
                store(e.value);
                c.handled(1000);
                return true;
            }
        return false;
    };
    if (pick(kVectors, [](int v) { plot().VectorDisplayMode = v; })) return true;
    if (w == Word("OLAY")) {  // overlays are the evaluator's
        c.handled(1000);
        return true;
    }
    if (pick(kLines, [](int v) { settingsState().colourTable.LineTypeOverride = v; })) return true;
    if (pick(kSigns, [](int v) { settingsState().colourTable.PlusSignOption = v; })) return true;
    auto& colours = settingsState().contourColourSettings;
    for (const auto& s : kStyles) {
        if (w != Word(s.word)) continue;
        colours.ContourDisplayMode = s.mode;
        if (s.scheme) {
            const Word right = c.wordAt(c.n + 1);
            if (right.first3(s.scheme)) colours.ContourSchemeName = right.str();
        }
        c.handled(1000);
        return true;
    }
    for (const char* scheme : {"CFG", "CFC", "CLN", "CFP"}) {
        if (w.first3(scheme)) {
            c.handled(1000);
            return true;
        }
    }
    return false;
}

bool command::screenWord(FlgsetCall& c) {
    if (c.current == Word("ERAS")) {
        CLRSCRN();
        c.handled(1000);
        return true;
    }
    if (c.current == Word("BKWT")) {  // has no visible effect; ends the set
        BLKWHT();
        c.handled(999);
        return true;
    }
    return false;
}

// "CINT": the contour interval from the data. With a vector (two grids) the
// speed goes into the slot above them and the interval becomes 0.51 times
// the largest speed; the range of the speed, or of the top grid, is shown,
// and the interval is then asked for on the command bar.
bool command::contourIntervalFromData(FlgsetCall& c) {
    if (c.current != Word("CINT")) return false;
    c.handled(1000);
    const size_t points = c.nx > 0 && c.ny > 0 ? size_t(c.nx) * size_t(c.ny) : 0;
    const size_t slots = c.gridCount == 2 ? 3 : size_t(std::max(c.gridCount, 0));
    if (c.gridCount < 1 || points == 0 || c.stack.size() / points < slots) {
        refuse(" CINT NEEDS A FIELD ON THE STACK - INTERVAL NOT CHANGED");
        return true;
    }
    auto slot = [&](size_t k) { return c.stack.subspan((k - 1) * points, points); };
    int st = 0;
    if (c.gridCount == 2) {
        const auto u = slot(1), v = slot(2);
        const auto speed = slot(3);
        float largest = 0.0f;
        for (size_t k = 0; k < points; ++k) {
            if (core::isMissing(u[k]) || core::isMissing(v[k])) {
                speed[k] = kMissing;  // a missing component leaves the speed missing
            } else {
                speed[k] = std::sqrt(u[k] * u[k] + v[k] * v[k]);
                largest = std::max(largest, speed[k]);
            }
        }
        plot().ContourInterval = 0.51f * largest;
        PRTMXN(speed, c.nx, 1, c.nx, 1, c.ny, st);
    } else {
        PRTMXN(slot(size_t(c.gridCount)), c.nx, 1, c.nx, 1, c.ny, st);
    }
    SETQCV(st);
    return true;
}

// The word right of "CNSM" or "KSMO": the half-width of the contour
// smoothing, at least 1. A word that is no number leaves it and is consumed
// all the same.
bool command::contourSmoothingWord(FlgsetCall& c) {
    if (c.n < 2 || !(c.left == Word("CNSM") || c.left == Word("KSMO"))) return false;
    if (auto v = core::readF(c.current.str(), 1, 4)) {
        const double bounded = std::clamp(*v, -1.0e9, 1.0e9);  // "9E20" still gives an integer
        contour().ContourSmoothing = std::max(1, int(std::lround(bounded)));
    }
    c.argumentRule(1);
    return true;
}

// "WIN1" to "WIN4": the panel drawn into, in the four-panel layout.
bool command::panelWord(FlgsetCall& c) {
    if (c.current.isOneOf({"4PNL", "1PNL"})) {
        // The main loop switched the layout when the word was typed; here the
        // word only has to be taken, not fetched as a field.
        core::logLine(
            " " + c.current.str() + ": PANEL LAYOUT " +
            (graphicsState().FourPanelFlag ? std::string("FOUR PANELS") : std::string("ONE PANEL")));
        c.handled(1000);
        return true;
    }
    if (!c.current.first3("WIN") || c.c[3] < '1' || c.c[3] > '4') return false;
    c.handled(1000);
    const int k = c.c[3] - '0';
    auto& handles = graphicsState().panelWindowHandles;
    if (graphicsState().FourPanelFlag && handles.current != handles.panel[size_t(k - 1)]) {
        handles.current = handles.panel[size_t(k - 1)];
        windowPanels().selectPanel(k);
    }
    return true;
}

// "CLR" and a plot colour (1..35, the fourth character's digit value) for the
// next drawing; "BKG" and a background colour (-1..-16). Either takes one
// step off the overlay colour count.
bool command::colourWord(FlgsetCall& c) {
    if (c.current.first3("CLR")) {
        CLRNUM(std::clamp(c.d[3], 1, 35));
    } else if (c.current.first3("BKG")) {
        const int code = c.d[3] == 0 ? -1 : -c.d[3];
        SETCOLR(int16_t(std::max(code, -16)));
    } else {
        return false;
    }
    if (plot().OverlayColourIndex > 1) --plot().OverlayColourIndex;
    c.handled(1000);
    return true;
}

}  // namespace kest
