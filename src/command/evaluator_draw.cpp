// Drawing the result of a command set: ensemble statistics, the scalar and
// vector displays of the plan view and of sections, station and front plots,
// the drawing inside a set before an inner "&", and the ends of a set.
#include <algorithm>
#include <cmath>
#include <utility>

#include "command/evaluator.h"
#include "command/interfaces.h"
#include "command/set_evaluator.h"
#include "command/state.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "griddata/grid_dump.h"
#include "griddata/state.h"
#include "maps/projections.h"
#include "messages/message_rows.h"
#include "output/label_commands.h"
#include "output/label_store.h"
#include "output/state.h"
#include "planview/display_entry.h"
#include "planview/state.h"
#include "settings/state.h"

namespace kest {

// One or two grids of the stack handed to the plan-view displays. The
// displays change the values they draw (units, hemisphere marks), so the
// grids are kept and put back afterwards: the stack stays as evaluated for
// "LAST" and "LST".
void SetEvaluator::drawStack(char mode) {
    if (gridSize_ == 0) return;
    const auto n = std::ptrdiff_t(gridSize_);
    if (count_ == 1) {
        float* g = slot(1);
        saved_.assign(g, g + n);
        if (ev().GridDumpRequest != 0) {
            FILDMP(g, nx_, ny_, std::span<const Word>(set_.words.data(), size_t(N_)),
                   std::string_view(set_.delims.data(), size_t(N_)), N_, ev().gridDumpPosition);
            ev().GridDumpRequest = 0;
        }
        command::planDisplay().scalar(g, nx_, ny_, 0.0f, 0.0f, style_, extrema_, 1, mode);
        std::copy(saved_.begin(), saved_.end(), g);
    } else if (count_ == 2) {
        float* u = slot(1);
        float* v = slot(2);
        saved_.assign(u, u + 2 * n);
        // A vector is dumped as its two components, each a grid of its own.
        if (ev().GridDumpRequest != 0) {
            for (const auto& [grid, component] : {std::pair{u, "U"}, std::pair{v, "V"}})
                FILDMP(grid, nx_, ny_, std::span<const Word>(set_.words.data(), size_t(N_)),
                       std::string_view(set_.delims.data(), size_t(N_)), N_, ev().gridDumpPosition, component);
            ev().GridDumpRequest = 0;
        }
        // The latitudes go into slot 3 when the stack has room for it.
        std::vector<float> own;
        float* lat = nullptr;
        if (slotsFit(3)) {
            lat = slot(3);
        } else {
            own.assign(gridSize_, 0.0f);
            lat = own.data();
        }
        int32_t st = 0;
        command::fieldSource().mapField(lat, int32_t(gridSize_), Word("ALAT"), st);
        HEMIFL(v, lat, nx_, ny_, 'P');
        int vst = 0;
        command::planDisplay().vectors(u, v, lat, nx_, ny_, int(gridSize_), mode, vst);
        std::copy(saved_.begin(), saved_.end(), u);
    }
    saved_.clear();
}

// Adds the member on the stack to the ensemble sums; on the last member the
// stack becomes the mean, variance or standard deviation. False for a member
// that is collected and not drawn.
bool SetEvaluator::collectEnsemble() {
    auto& p = commandState().processor;
    auto& g = acc_.grids;
    for (const auto& a : g)
        if (a.size() < gridSize_) {
            core::logLine("DOIT: ENSEMBLE ACCUMULATORS DO NOT MATCH THE GRID; NOT COLLECTED");
            return true;
        }
    core::logLine("DOIT: COLLECTING ENSEMBLE STATISTICS");
    auto& A = g[0];
    auto& B = g[1];
    auto& C = g[2];
    auto& D = g[3];
    const float* s1 = slot(1);
    const float* s2 = count_ >= 2 ? slot(2) : nullptr;
    // A point missing in any member is missing in the statistics (its value
    // would swamp the sums).
    for (size_t k = 0; k < gridSize_; ++k) {
        if (core::isMissing(s1[k]) || core::isMissing(A[k])) {
            A[k] = kMissing;
            B[k] = kMissing;
        } else {
            A[k] += s1[k];
            B[k] += s1[k] * s1[k];
        }
        if (count_ == 2) {
            if (core::isMissing(s2[k]) || core::isMissing(C[k]))
                C[k] = kMissing;
            else
                C[k] += s2[k];
        }
    }
    if (p.EnsembleLastMemberFlag == 0) return false;

    core::logLine("DOIT: PROCESSING ENSEMBLE DATA " + std::to_string(p.EnsembleMode));
    const int n = std::max(p.EnsembleMemberCount, 1);
    const int mode = p.EnsembleMode;
    float* o1 = slot(1);
    float* o2 = count_ >= 2 ? slot(2) : nullptr;
    for (size_t k = 0; k < gridSize_; ++k) {
        const bool miss = core::isMissing(A[k]);
        D[k] = A[k];
        A[k] = miss ? kMissing : A[k] / float(n);
        if (!core::isMissing(C[k])) C[k] = C[k] / float(n);
        if (mode == 1 && count_ == 1) {
            o1[k] = A[k];
        } else if (mode == 1 && count_ == 2) {
            o1[k] = A[k];
            o2[k] = C[k];
        } else {
            // The sample variance from the sum of squares and the sum; with a
            // single member it is not defined and the field is missing.
            D[k] = (miss || n < 2) ? kMissing : (B[k] - D[k] * A[k]) / float(n - 1);
            if (mode == 2) {
                o1[k] = D[k];
            } else {
                B[k] = core::isMissing(D[k]) ? kMissing : std::sqrt(std::max(D[k], 0.0f));
                if (mode == 3) o1[k] = B[k];
            }
        }
    }
    for (auto& a : g) std::fill(a.begin(), a.end(), 0.0f);
    return true;
}

namespace {

// The first word of the line's set that draws the diagram of a point
// ("SKEW", "STUV", "TEPH", "HODO"); blank when no set of the line does.
Word diagramSetOfLine(const CommandLineWords& line) {
    for (size_t k = 0; k < line.words.size(); ++k)
        if ((k == 0 || line.delims[k - 1] == '&') && line.words[k].isOneOf({"SKEW", "STUV", "TEPH", "HODO"}))
            return line.words[k];
    return Word();
}

}  // namespace

// A diagram of a point is a picture of its own: no chart is laid over a
// diagram the panel shows, whether a set of the same line drew it (the sets
// run last to first, so in "HGHT 500&SKEW ..." the diagram comes first) or a
// line before left it there. The set says so and what to do, and draws
// nothing: the panel keeps its picture. A chart that starts a new picture
// ("SKEW ...&HGHT 500": the field first, then the diagram over a new
// picture) is not laid over anything. True when refused; otherwise the
// chart is drawn on a map, and the panel shows no diagram.
bool SetEvaluator::chartOverDiagram() {
    const PanelDiagram shown = shownDiagram();
    const bool laidOver = plot().OverlayColourIndex != 0 && plot().PlotCount > 0;
    if (shown == PanelDiagram::None || !laidOver) {
        setShownDiagram(PanelDiagram::None);
        return false;
    }
    const Word lineDiagram = diagramSetOfLine(line_);
    const std::string diagram = shown == PanelDiagram::Hodograph ? "HODOGRAPH" : "SOUNDING";
    const std::string instead = lineDiagram.isBlank()
                                    ? std::string("DRAW IT AS A NEW CHART, NOT AS AN OVERLAY")
                                    : "PUT " + core::trim(lineDiagram.str()) + " ON A LINE OF ITS OWN";
    const std::string text = " FIELD NOT DRAWN OVER A " + diagram + ": " + instead;
    core::logLine("DOIT:" + text);
    messages::sayError(2, text);
    return true;
}

int SetEvaluator::drawResult() {
    if (sectionMode()) return drawSection();
    if (count_ == 0) return noDataEnd();

    auto& p = commandState().processor;
    if (p.EnsembleActiveFlag != 0 && ev().ensembleSkipFlag == 0) {
        // A member that is only collected takes the failure end, silently.
        if (!collectEnsemble()) {
            const int st = failEnd();
            ev().ensembleMemberCollected = true;
            return st;
        }
    }

    if (chartOverDiagram()) return failEnd();
    const auto& sr = ev().StationRequest;
    if (sr[0] != 0 || sr[1] != 0 || sr[2] != 0) {
        plot().PlotCount = plot().OverlayColourIndex == 0 ? 1 : plot().PlotCount + 1;
        if (plot().PlotCount == 1) command::planDisplay().map();
        if (sr[0] != 0) {
            command::planDisplay().stationIds(nx_, ny_, 1);
        } else if (sr[1] != 0) {
            command::planDisplay().stationModels(nx_, ny_);
        } else {
            int32_t st = 0;
            command::planDisplay().fronts(stack_, nx_, ny_, ev().EvaluatorTextBuffer, st);
        }
        return endWithReset();
    }

    // One grid: a scalar display; two: a vector display; more: nothing.
    if (count_ <= 2) drawStack('M');
    command::planDisplay().labels(labelSwitch_, line_.words,
                                  std::string_view(line_.delims.data(), line_.delims.size()), 13, 0.0f, 0.0f,
                                  0.0f, 0.0f);
    ev().LastStackCount = count_;
    return endWithReset();
}

int SetEvaluator::drawSection() {
    int count = count_;
    if (!reuse_) {
        if (sectionPasses_ == 0) {
            // A field asked for by name, or one a word asked for on its own
            // (the winds of "TANG WIND").
            const Word miss =
                sectionMiss_.isBlank() ? griddataState().requestedFieldRecord.quietMiss : sectionMiss_;
            if (!miss.isBlank()) {
                const std::string text = " ---- " + core::trim(miss.str()) +
                                         " NOT FOUND AT ANY LEVEL OR HOUR OF THE SECTION  ----";
                core::logLine(text);
                WTQAVLN(2, text);
            }
            return failEnd();
        }
        count = sectionCount_;
        status_ = 0;
    }
    if (count == 0) return noDataEnd();
    if (chartOverDiagram()) return failEnd();
    int cols = 0, rows = 0;
    cols = sections().SectionColumns;
    rows = sections().SectionRows;
    auto& sv = ev().SectionValues;
    if (cols <= 0 || rows <= 0 || size_t(cols) * size_t(rows) > sv.size() / 2) {
        core::logLine("DOIT: THE SECTION SIZE " + std::to_string(cols) + " x " + std::to_string(rows) +
                      " DOES NOT FIT THE SECTION ARRAYS");
        return failEnd();
    }
    const size_t n = size_t(cols) * size_t(rows);
    float* a1 = sv.data();
    float* a2 = sv.data() + sv.size() / 2;
    if (count == 1) {
        if (word(1) == Word("XLBL")) {
            command::planDisplay().fillSectionRows(a1, cols, rows);
            if (style_ == Word("MXN ")) style_ = Word("DATA");
        } else if (word(1) == Word("XLBB")) {
            command::planDisplay().fillSectionColumns(a1, cols, rows);
            if (style_ == Word("MXN ")) style_ = Word("DATO");
        }
        saved_.assign(a1, a1 + n);
        if (ev().GridDumpRequest != 0) {
            FILDMP(a1, cols, rows, std::span<const Word>(set_.words.data(), size_t(N_)),
                   std::string_view(set_.delims.data(), size_t(N_)), N_, ev().gridDumpPosition);
            ev().GridDumpRequest = 0;
        }
        command::planDisplay().scalar(a1, cols, rows, 0.0f, 0.0f, style_, extrema_, 1, 'X');
        std::copy(saved_.begin(), saved_.end(), a1);
    } else {
        std::vector<float> keep1(a1, a1 + n), keep2(a2, a2 + n);
        if (ev().GridDumpRequest != 0) {
            for (const auto& [grid, component] : {std::pair{a1, "U"}, std::pair{a2, "V"}})
                FILDMP(grid, cols, rows, std::span<const Word>(set_.words.data(), size_t(N_)),
                       std::string_view(set_.delims.data(), size_t(N_)), N_, ev().gridDumpPosition, component);
            ev().GridDumpRequest = 0;
        }
        core::logLine("DOIT:  VECTOR CALC #2");
        std::vector<float> lat(n, 0.0f);
        if (sections().TimeSectionMode == 1) {
            // Latitudes of the section points, interpolated along the path.
            std::vector<float> full(gridSize_, 0.0f);
            int32_t st = 0;
            command::fieldSource().mapField(full.data(), int32_t(gridSize_), Word("ALAT"), st);
            for (int r = 1; r <= rows; ++r)
                command::planDisplay().sectionColumn(full.data(), nx_, ny_, 1, r, lat.data());
            HEMIFL(a2, lat.data(), cols, rows, 'X');
        } else {
            HEMIFL(a2, lat.data(), cols, rows, 'T');
        }
        int vst = 0;
        command::planDisplay().vectors(a1, a2, lat.data(), cols, rows, int(n), 'X', vst);
        std::copy(keep1.begin(), keep1.end(), a1);
        std::copy(keep2.begin(), keep2.end(), a2);
    }
    saved_.clear();
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = sections().PlanLevelCopy;
    fs.ForecastHour = int16_t(sections().PlanHourCopy);
    std::array<float, 4> reals{0, 0, 0, 0};
    if (sections().TimeSectionMode == 1) {
        reals = sections().CrossSectionEndPoints;
    } else {
        const auto p = sections().TimeSectionPoint;
        const auto& hours = griddataState().forecastHourList.hours;
        reals = {p[0], p[1], hours.empty() ? 0.0f : float(hours.front()),
                 hours.empty() ? 0.0f : float(hours.back())};
    }
    command::planDisplay().labels(labelSwitch_, line_.words,
                                  std::string_view(line_.delims.data(), line_.delims.size()), 13, reals[0],
                                  reals[1], reals[2], reals[3]);
    ev().LastStackCount = count;
    return endWithReset();
}

// An "&" after an inner word: the grids so far are drawn as a finished set
// and the stack is emptied; the words to the left are drawn over them.
Flow SetEvaluator::drawInsideSet() {
    if (count_ == 0) return Flow::NoData;
    if (chartOverDiagram()) return Flow::Fail;
    if (count_ <= 2) drawStack('M');
    command::planDisplay().labels(labelSwitch_, line_.words,
                                  std::string_view(line_.delims.data(), line_.delims.size()), 13, 0.0f, 0.0f,
                                  0.0f, 0.0f);
    labelSwitch_ = true;
    ev().LastStackCount = count_;
    style_ = Word("MXN ");
    count_ = 0;
    if (ev().ContourIntervalHold == 0) plot().ContourInterval = 0.0f;
    settingsState().colourTable.LineTypeOverride = 0;
    auto& fs = griddataState().fieldSelection;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    plot().OverlayColourIndex = plot().OverlayColourIndex + 1;
    return Flow::Continue;
}

int SetEvaluator::noDataEnd() {
    if (messageNumber_ > 0) {
        WTQAVMSG(core::fmtA("NO DATA FOR CNTR/VCTR", 78), " ", 0, 0);
    } else {
        // No word of the set put a field on the stack ("DUMP", "DUMP TTOT
        // 500"): the set says that it named none.
        const std::string text = ev().GridDumpRequest != 0
                                     ? " DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)"
                                     : " NOTHING DRAWN: THE SET NAMES NO FIELD";
        core::logLine(text);
        messages::sayError(2, text);
    }
    ev().GridDumpRequest = 0;
    return failEnd();
}

int SetEvaluator::failEnd() {
    ev().LastStackCount = 0;
    status_ = 11;
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = entrySelection_.CurrentLevelCode;
    fs.LayerLevels = entrySelection_.LayerLevels;
    fs.ForecastHour = entrySelection_.ForecastHour;
    fs.HourPair = entrySelection_.HourPair;
    sections().PlanLevelCopy = entryPlanLevel_;
    sections().PlanHourCopy = entryPlanHour_;
    griddataState().initialSpecs.forecastHour = fs.ForecastHour;
    CLBLFLG();
    CTMPLBL();
    if (N_ > 0 && delim(N_) == '&') plot().OverlayColourIndex = plot().OverlayColourIndex - 1;
    if (commandState().processor.EnsembleActiveFlag != 0 && animationFrameWord() > 0)
        plot().OverlayColourIndex = plot().OverlayColourIndex + 1;
    return endWithReset();
}

void SetEvaluator::resetPerSet() {
    auto& fs = griddataState().fieldSelection;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    if (ev().ContourIntervalHold == 0) plot().ContourInterval = 0.0f;
    settingsState().colourTable.LineTypeOverride = 0;
    settingsState().colourTable.PlusSignOption = 0;
    graphicsState().plotScaleState.ContourLowerLimit = -9.0e31f;
    graphicsState().plotScaleState.ContourUpperLimit = 9.0e31f;
    planviewState().contourControlBlock.LabelDigitsCode = 0;
}

int SetEvaluator::endWithReset() {
    resetPerSet();
    return endQuietly();
}

int SetEvaluator::endQuietly() {
    if (sectionMode()) {
        auto& fs = griddataState().fieldSelection;
        fs.CurrentLevelCode = sections().PlanLevelCopy;
        fs.ForecastHour = int16_t(sections().PlanHourCopy);
    }
    // The pen ends the set at the window's bottom right in plot colour 0.
    // It moves there without drawing: a stroke along the bottom edge in the
    // background colour would only blend into the last pixel row (the line
    // is antialiased and half of it lies outside), darkening it set by set.
    PLOT(0.0f, 0.0f, 3);
    SETCOLR(0);
    PLOT(float(windowWidth()), 0.0f, 3);
    return finish();
}

int SetEvaluator::finish() {
    // A contour plot refused for a specification error drew nothing that
    // was asked for: the set fails.
    if (status_ == 0 && planviewState().SpecErrorCount != specErrorsAtEntry_) status_ = 11;
    ev().ensembleSkipFlag = 0;
    saved_.clear();
    core::traceEnd("doit");
    return status_;
}

void SetEvaluator::publishPasses(int hourPass, int levelPass) {
    auto& e = commandState().evaluator;
    e.HourPass = hourPass;
    e.LevelPass = levelPass;
}

void SetEvaluator::publishWordPosition(int index, int lastIndex) {
    auto& li = outputState().labelInputs;
    li.setFirstWord = index;
    li.setLastWord = lastIndex;
}

void SetEvaluator::setLastGridLabelWord() { outputState().labelInputs.lastGridUsed = true; }

// The frames are built by the main program's animation (AnimationFrameState).
int SetEvaluator::animationFrameWord() { return griddataState().animationFrameState.active; }

int SetEvaluator::windowWidth() { return graphicsState().windowGeometry.width; }

}  // namespace kest
