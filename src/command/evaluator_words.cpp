// The evaluator's own word classes: the expansion of time and layer
// operators, rewrites by the depth of the stack, the evaluator's display
// settings, number arguments to the right of their operators, and the
// constant prompts of the add and multiply operators.
#include <algorithm>
#include <cmath>
#include <string>

#include "command/evaluator.h"
#include "command/interfaces.h"
#include "command/set_evaluator.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "gridmath/distance.h"
#include "gridmath/grid_kernels.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"
#include "planview/display_entry.h"

namespace kest {
namespace {

bool isTimeOperator(Word w) { return w.isOneOf({"TMTN", "TMAV", "TMSM", "TMDF"}); }
bool isLayerOperator(Word w) { return w.isOneOf({"LYAV", "LYDF", "LYSM"}); }

// A word read as a whole number (blanks ignored).
bool readIntegerWord(Word w, int& value) {
    std::string t;
    for (char c : w.str())
        if (c != ' ') t.push_back(c);
    if (t.empty()) return false;
    size_t k = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (k == t.size()) return false;
    for (size_t j = k; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return false;
    value = std::stoi(t);
    return true;
}

// A word read as a free-format real (the point arguments of "DIST").
bool readFreeReal(Word w, float& value) { return command::readNumberWord(w, value); }

}  // namespace

// Each time or layer operator needs its operand evaluated at two hours or
// two levels: OP E becomes OP E "FHR2" E "FHR1" (or "LVL2" ... "LVL1"), so
// that, walking from the right, E is evaluated at the first hour, then again
// at the second, and OP meets both results. Inner operators (further right)
// are expanded first. False (with a message) when the set would outgrow its
// words.
bool SetEvaluator::operandDuplication() {
    int M = N_;
    for (int k = N_; k >= 1; --k) {
        const Word op = word(k);
        const bool time = isTimeOperator(op);
        if (!time && !isLayerOperator(op)) continue;
        const int lenE = M - k;
        const int grown = M + lenE + 2;
        if (grown > CommandSet::kCapacity) {
            const std::string text = "COMMAND SET TOO LONG FOR " + op.str();
            core::logLine("DOIT: " + text);
            WTQAVMSG(text, " ", 0, 0);
            return false;
        }
        const Word second = time ? Word("FHR2") : Word("LVL2");
        const char lastDelim = delim(M);
        // Append the marker, a copy of E and the marker again.
        set_.words[size_t(M)] = second;
        for (int j = 0; j < lenE; ++j) set_.words[size_t(M + 1 + j)] = set_.words[size_t(k + j)];
        set_.words[size_t(grown - 1)] = time ? Word("FHR1") : Word("LVL1");
        set_.delims[size_t(grown - 1)] = lastDelim;
        set_.delims[size_t(M - 1)] = ' ';
        M = grown;
    }
    N_ = M;
    set_.count = std::max(set_.count, M);
    return true;
}

Word SetEvaluator::rewrite(Word w) const {
    struct Row {
        const char* words[2];
        const char* two;
        const char* four;
    };
    static const Row rows[] = {
        {{"LYDF", "TMDF"}, "SDIF", "VDIF"},
        {{"LYSM", "TMSM"}, "SSUM", "VSUM"},
        {{"LYAV", "TMAV"}, "SAVR", "VAVR"},
        {{"TMTN", "TMTN"}, "STND", "VTND"},
    };
    for (const auto& r : rows)
        if (w == Word(r.words[0]) || w == Word(r.words[1])) {
            if (count_ == 2) return Word(r.two);
            if (count_ == 4) return Word(r.four);
            return w;
        }
    if (w == Word("XLTN") || w == Word("XLNT")) {
        const auto e = sections().CrossSectionEndPoints;
        const float d = std::cos((e[0] + e[2]) * 0.00872664f) * std::fabs(e[1] - e[3]);
        const bool eastWest = std::fabs(e[0] - e[2]) < d;
        if (w == Word("XLTN")) return eastWest ? Word("ALON") : Word("ALAT");
        return eastWest ? Word("ALAT") : Word("ALON");
    }
    return w;
}

std::optional<Flow> SetEvaluator::evaluatorSetting(Word w, int i) {
    auto& e = ev();
    if (w == Word("CISV")) {
        e.ContourIntervalHold = 1;
    } else if (w == Word("CINX")) {
        e.ContourIntervalHold = 0;
        plot().ContourInterval = 0.0f;
    } else if (w == Word("RCLR")) {
        plot().OverlayColourIndex = e.SavedOverlayColour;
    } else if (w == Word("SCLR")) {
        e.SavedOverlayColour = int16_t(entryOverlay_);
    } else if (w == Word("XWID") || w == Word("XNRO")) {
        if (sectionMode()) return Flow::EndQuietly;
        sections().SectionWideFlag = w == Word("XWID") ? 1 : 0;
    } else if (w.first3("DAT") || w.first3("BOX") || w == Word("DPOS") || w == Word("DNEG")) {
        style_ = w;
    } else if (w == Word("DUMP")) {
        e.GridDumpRequest = 1;
        e.gridDumpPosition = i;
    } else if (w.isOneOf({"LOWD", "LOWS", "HIID", "HIIS", "MIND", "MINS", "MAXD", "MAXS", "HILO", "MXMN"})) {
        extrema_ = w;
    } else if (w == Word("NCLB")) {
        planviewState().contourControlBlock.TracerInterval = 9.9e31f;
    } else if (w == Word("NLBL")) {
        labelSwitch_ = false;
    } else if (w == Word("CONT") && i == 1) {
        area().GridStackCount = count_;
        if (commandState().processor.EnsembleActiveFlag != 0) e.ensembleSkipFlag = 1;
        // The stack is handed on; nothing is drawn.
        return sectionMode() ? Flow::LevelPassEnd : Flow::Fail;
    } else if (w == Word("LAST") || (w.first3("LST") && w.digit4() >= 1)) {
        const bool last = w == Word("LAST");
        if (!last && entryStatus_ == 1) {
            // Inside a macro the slots of an earlier set cannot be relied on.
            messageNumber_ = 206;
            return Flow::NoData;
        }
        if (!fetched_) setLastGridLabelWord();
        if (last) {
            if (count_ == 0 || sections().CrossSectionMode > 1) count_ = e.LastStackCount;
        } else {
            count_ = w.digit4();
        }
        reuse_ = true;
        if (count_ <= 0) return Flow::Fail;
        if (!slotsFit(count_)) return stackFull(w);
    } else if (w == Word(" MAP")) {
        command::planDisplay().map();
        setShownDiagram(PanelDiagram::None);  // the map is drawn afresh
        if (i == 1) return Flow::EndWithReset;
    } else if (w == Word("EMAP")) {
        PLOTS();
        command::planDisplay().map();
        if (i == 1) return Flow::EndWithReset;
    } else {
        return std::nullopt;
    }
    return Flow::Continue;
}

std::optional<Flow> SetEvaluator::numberArgument(Word w, int i) {
    // Two numbers right of "DIST": the distance from that point.
    if (i > 2 && word(i - 2) == Word("DIST")) {
        float lat = 0, lon = 0;
        if (readFreeReal(word(i - 1), lat) && readFreeReal(w, lon)) {
            ev().PointArgument = {lat, lon};
            messageNumber_ = 205;
            if (!slotsFit(count_ + 2)) return stackFull(Word("DIST"));
            const int32_t npts = int32_t(gridSize_);
            int32_t st = 0;
            command::fieldSource().mapField(slot(count_ + 1), npts, Word("ALAT"), st);
            command::fieldSource().mapField(slot(count_ + 2), npts, Word("ALON"), st);
            HDIST(slot(count_ + 1), slot(count_ + 2), lat, lon, slot(count_ + 1), nx_, ny_);
            ++count_;
            skip_ = 2;
            return Flow::Continue;
        }
    }
    if (i <= 1) return std::nullopt;
    const Word op = word(i - 1);
    float x = 0.0f;

    if (op == Word("SLIN")) {
        int level = 0;
        // An unreadable level leaves nothing sensible to draw.
        if (!readIntegerWord(w, level)) return Flow::Fail;
        planviewState().contourOverride = ContourOverride{-1, level};
        messageNumber_ = 205;
        skip_ = 1;
        return Flow::Continue;
    }
    if (op.isOneOf({"GRTN", "LSTN", "GTNE", "LTNE"})) {
        if (!command::readNumberWord(w, x)) return std::nullopt;
        if (op == Word("GRTN"))
            graphicsState().plotScaleState.ContourLowerLimit = x == 0.0f ? 0.0f : x + 0.00001f;
        else if (op == Word("LSTN"))
            graphicsState().plotScaleState.ContourUpperLimit = x == 0.0f ? 0.0f : x - 0.00001f;
        else if (op == Word("GTNE"))
            graphicsState().plotScaleState.ContourLowerLimit = x;
        else
            graphicsState().plotScaleState.ContourUpperLimit = x;
        ev().NumberArgument = x;
        messageNumber_ = 205;
        skip_ = 1;
        return Flow::Continue;
    }
    if (op.isOneOf({"SADC", "SSBC", "VADC", "VSBC", "SMLC", "SDVC", "VMLC", "VDVC"})) {
        if (!command::readNumberWord(w, x)) return std::nullopt;
        messageNumber_ = 205;
        ev().NumberArgument = x;
        if (op == Word("SSBC") || op == Word("VSBC")) x = -x;
        if ((op == Word("SDVC") || op == Word("VDVC")) && sectionMode() && std::fabs(x) <= 1e-20f)
            return sectionLevelRefused(op, "DIVISION BY 0");
        if (op == Word("SDVC") || op == Word("VDVC")) x = std::fabs(x) > 1e-20f ? 1.0f / x : x;
        if (!applyConstant(op, x)) return Flow::Fail;
        skip_ = 1;
        return Flow::Continue;
    }
    if (op.isOneOf({"MGTN", "MLTN", "RGTN", "RLTN"})) {
        messageNumber_ = 205;
        if (!command::readNumberWord(w, x) || count_ < 1) return Flow::Fail;
        ev().NumberArgument = x;
        const int16_t mode = op == Word("MGTN") ? 10 : op == Word("MLTN") ? -10 : op == Word("RGTN") ? 1 : -1;
        GRPLAC(slot(count_), nx_, ny_, 1, int16_t(nx_), 1, int16_t(ny_), x, mode);
        skip_ = 1;
        return Flow::Continue;
    }
    return std::nullopt;
}

// In a section a constant that cannot be used ends the level, saying so.
Flow SetEvaluator::sectionLevelRefused(Word op, const std::string& why) {
    const std::string text = why + " FOR " + op.str() + " - LEVEL " +
                             griddataState().fieldSelection.CurrentLevelCode.str() + " NOT EVALUATED";
    core::logLine("DOIT: " + text);
    WTQAVMSG(core::fmtA(text, 78), " ", 0, 0);
    return Flow::Fail;
}

// Adds x to (the "ADC" and "SBC" forms) or multiplies by x (the others) the
// top grid, and the one below it for a vector; false with too few grids.
bool SetEvaluator::applyConstant(Word op, float x) {
    const int need = op.at(0) == 'V' ? 2 : 1;
    if (count_ < need) return false;
    const bool add = op.first3("SAD") || op.first3("SSB") || op.first3("VAD") || op.first3("VSB");
    for (int k = count_; k > count_ - need; --k) {
        float* g = slot(k);
        if (add)
            GADDC(g, g, x, nx_, ny_, 1, int16_t(nx_), 1, int16_t(ny_));
        else
            GMULTC(g, g, x, nx_, ny_, 1, int16_t(nx_), 1, int16_t(ny_));
    }
    return true;
}

// An add or multiply operator without a number to its right asks for it in
// the command bar.
Flow SetEvaluator::constantPrompt(Word op) {
    const int need = op.at(0) == 'V' ? 2 : 1;
    if (count_ < need) return Flow::Fail;
    const std::string tail = op.str().substr(1, 3);
    std::string text;
    if (tail == "ADC") {
        text = "S/VADC - INPUT CONSTANT TO ADD ->";
        messageNumber_ = 220;
    } else if (tail == "SBC") {
        text = "S/VSBC - INPUT CONSTANT TO SUBTRACT ->";
        messageNumber_ = 221;
    } else if (tail == "MLC") {
        text = "S/VMLC - INPUT CONSTANT TO" + std::string(33, ' ') + "MULTIPLY BY ->";
        messageNumber_ = 222;
    } else {
        text = "S/VDVC - INPUT CONSTANT TO" + std::string(33, ' ') + "DIVIDE BY ->";
        messageNumber_ = 223;
    }
    WTQAVMSG(core::fmtA(text, 78), " ", 0, 0);
    int st = 0;
    ev().EvaluatorTextBuffer = core::fmtA(GETCOMMAND(st), 80);
    float x = 0.0f;
    // A reply that is no number (nobody answers in an unattended run) leaves
    // nothing to apply.
    if (!command::readNumberWord(Word(std::string_view(ev().EvaluatorTextBuffer).substr(0, 4)), x)) {
        core::logLine("DOIT: NO CONSTANT GIVEN FOR " + op.str() + " - SET NOT EVALUATED");
        if (sectionMode()) return sectionLevelRefused(op, "NO CONSTANT GIVEN");
        return Flow::Fail;
    }
    ev().NumberArgument = x;
    if (tail == "DVC" && sectionMode() && std::fabs(x) <= 1e-25f)
        return sectionLevelRefused(op, "DIVISION BY 0");
    if (tail == "SBC") x = -x;
    if (tail == "DVC") x = std::fabs(x) > 1e-25f ? 1.0f / x : x;
    applyConstant(op, x);
    return Flow::Continue;
}

}  // namespace kest
