// Plan-view display dispatcher.
#include "planview/display_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/hardware.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/level_order.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"
#include "planview/contour_tracer.h"
#include "planview/drawn_window.h"
#include "planview/external_words.h"
#include "planview/grid_values.h"
#include "planview/kit_contours.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest {

namespace {

using planview::copyWindow;
using planview::DrawnWindow;

// True for extrema words beginning LOW, HII, MIN or MAX, or equal to HILO or MXMN; after ordinary
// contours, DOQCON goes on to PRTVAL only when this holds.
bool isExtremaWord(Word w) {
    return w.first3("LOW") || w.first3("HII") || w.first3("MIN") || w.first3("MAX") || w == Word("HILO") ||
           w == Word("MXMN");
}

// Maps a DAT value style to the vertical offset handed to PRTVAL; every other style, including BOX
// styles, gets -0.01.
float valueOffset(Word style) {
    if (style == Word("DAT+")) return 0.125f;
    if (style == Word("DAT-")) return -0.15f;
    if (style == Word("DATT")) return 0.2f;
    if (style == Word("DATB")) return -0.24f;
    if (style == Word("DATO")) return 0.4f;
    if (style == Word("DATU")) return -0.48f;
    return -0.01f;
}

// Positive ("DPOS") or negative ("DNEG") contours dashed: the levels up to a
// threshold in one pass, the levels from it in another.
void twoPassContours(const float* grid, int nx, const DrawnWindow& w, std::vector<float>& work, float& ci,
                     bool dashPositive, float largest, float smallest, int32_t rememberedOverride,
                     int32_t savedDigits) {
    auto& pv = planviewState();
    auto& limits = graphicsState().plotScaleState;
    auto& ct = settingsState().colourTable;
    // The split value between the two passes. It is a thousandth of the range with DPOS and
    // exactly zero with DNEG; for values from -50 to 150, r is 0.2.
    const float r = 0.001f * (largest - smallest);
    const float t = dashPositive ? r : 0.0f;
    // These are saved so that the limits and the line-type override are back as found once both
    // passes end.
    const float savedUpper = limits.ContourUpperLimit, savedLower = limits.ContourLowerLimit;
    const int32_t savedLineType = ct.LineTypeOverride;
    // Re-applies the remembered colour override and then the overlay colour. This runs before each
    // pass and once after the last one.
    const auto colour = [&] {
        CLRNUM(rememberedOverride);
        SETCOLR(int16_t(graphicsState().plotState.OverlayColourIndex + 1));
    };
    // 1.
    limits.ContourUpperLimit = t;
    ct.LineTypeOverride = dashPositive ? 0 : 2;
    colour();
    CTOUR(work.data(), w.nxp, w.nyp, ci);
    // CTOUR sets LabelDigitsCode to 0, so it is restored here and the second pass labels with the
    // caller's digits.
    pv.contourControlBlock.LabelDigitsCode = savedDigits;
    limits.ContourUpperLimit = savedUpper;
    // 2.
    copyWindow(grid, nx, w, work);
    // 3.
    limits.ContourLowerLimit = t;
    // Line type override 2 goes to the levels from the split with DPOS, and to those up to it with
    // DNEG.
    ct.LineTypeOverride = dashPositive ? 2 : 0;
    colour();
    CTOUR(work.data(), w.nxp, w.nyp, ci);
    limits.ContourLowerLimit = savedLower;
    ct.LineTypeOverride = savedLineType;
    colour();
}

// Reads a free-form number: the first item of the answer (items end at a
// blank, comma or slash); a Fortran "D" exponent is accepted.
bool readNumber(const std::string& answer, float& value) {
    // Leading blanks and commas are skipped; an answer starting with a slash yields an empty item
    // and is refused. Every D or d becomes E, so "2.5D1" reads as 25.
    const size_t b = answer.find_first_not_of(" ,");
    if (b == std::string::npos) return false;
    const size_t e = answer.find_first_of(" ,/", b);
    std::string item = answer.substr(b, e == std::string::npos ? std::string::npos : e - b);
    for (char& c : item)
        if (c == 'D' || c == 'd') c = 'E';
    if (item.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    // The whole item must parse and be finite, so "12X" and "INF" are refused and value is left
    // unchanged.
    if (end != item.c_str() + item.size() || !std::isfinite(v)) return false;
    value = float(v);
    return true;
}

}  // namespace

// Sets the display mode, picks the interval, builds the work grid from the drawn window and starts
// a picture or overlay. It then draws either through the kit contour routines (modes 1 to 5),
// which always end in PRTVAL, or through CTOUR. After CTOUR it prints values, boxes or extrema
// only for value styles, for extrema words, or when a fourth extrema character of D skips the
// contours.
void DOQCON(float* grid, int nx, int ny, float cint, float, Word style, Word extrema, int, char mode) {
    auto& pv = planviewState();
    auto& ps = graphicsState().plotState;
    auto& ccb = pv.contourControlBlock;
    auto& ct = settingsState().colourTable;
    const bool trace = core::tracing();
    if (trace) core::traceStart("DOQCON");

    // 1.
    planview::displayModeChar() = mode;
    const bool plan = mode == 'M';
    const bool valueStyle = style.first3("DAT") || style.first3("BOX");
    // 2.
    float ci = std::fabs(cint) > 1.0E-25f ? cint : ps.ContourInterval;
    const int32_t savedDigits = ccb.LabelDigitsCode;
    // 3. The window to draw.
    if (plan) {
        // The plan area is set up only for the first plot of a picture.
        if (ps.PlotCount == 0) planview::planMap().setUpPlanArea();
    } else if (!valueStyle && nx >= 1 && ny >= 1) {
        // VFILL fills gaps in the caller's own grid, before the window is copied, so the caller
        // sees the filled values afterwards.
        VFILL(grid, nx, ny);
    }
    const DrawnWindow w = planview::drawnWindow(std::max(nx, 0), std::max(ny, 0), plan, "DOQCON");
    // 4. The work grid, and the range of the values below 1.0E25.
    std::vector<float> work(size_t(std::max(w.nxp, 0)) * size_t(std::max(w.nyp, 0)));
    copyWindow(grid, nx, w, work);
    // If no value lies below 1.0E25, these stay at -9.0E31 and 9.0E31. They feed only the split
    // value of the two-pass contours.
    float largest = -9.0E31f, smallest = 9.0E31f;
    for (float v : work) {
        if (v < 1.0E25f) {
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
    }
    // 5. A new picture or an overlay; 6. the map background of a new
    // picture.
    if (pv.contourOverride.on() && ps.PlotCount != 1) --ps.PlotCount;
    planview::startPictureOrOverlay(plan, true);
    // 7. Colour.
    const int32_t rememberedOverride = ct.ColourOverride;
    if (planview::interactiveSectionFlag() && mode == 'X')
        IGrColourN(ct.LatLonLineColour);
    else
        SETCOLR(int16_t(ps.OverlayColourIndex + 1));

    // 8-10. Contours, unless only values are asked for.
    if (!valueStyle && extrema.at(3) != 'D') {
        const int contourMode = settingsState().contourColourSettings.ContourDisplayMode;
        // Modes 1, 2 and 5 pick a line, line-gradient or fill-gradient routine; 3 and 4 use
        // CTOURFILL.
        if (contourMode >= 1 && contourMode <= 5) {
            auto& d = pv.dispatcher;
            // CTOURCALC fills the level list and its count from the work grid before BOGUS runs on
            // it and the drawing starts.
            d.ContourLevelCount = 0;
            CTOURCALC(work.data(), w.nxp, w.nyp, d.ContourLevelList, ccb.GridMinimum, ccb.GridMaximum,
                      d.ContourLevelCount, ci);
            BOGUS(work.data(), w.nxp, w.nyp);
            switch (contourMode) {
                case 1:
                    CTOURLINE(work.data(), w.nxp, w.nyp, d.ContourLevelList, ccb.GridMinimum, ccb.GridMaximum,
                              d.ContourLevelCount);
                    break;
                case 2:
                    CTOURLINEGRAD(work.data(), w.nxp, w.nyp, d.ContourLevelList, ccb.GridMinimum,
                                  ccb.GridMaximum, d.ContourLevelCount);
                    break;
                case 5:
                    CTOURFILLGRAD(work.data(), w.nxp, w.nyp, d.ContourLevelList, ccb.GridMinimum,
                                  ccb.GridMaximum, d.ContourLevelCount);
                    break;
                default:
                    CTOURFILL(work.data(), w.nxp, w.nyp, d.ContourLevelList, ccb.GridMinimum, ccb.GridMaximum,
                              d.ContourLevelCount);
                    break;
            }
            // This reuses the ValueSize and ValueOffset stored by an earlier value display, not
            // ones derived from this call's style.
            PRTVAL(work.data(), w.nxp, w.nyp, ci, d.ValueSize, 0.0f, d.ValueOffset, style, extrema);
            if (trace) core::traceEnd("DOQCON");
            return;
        }
        if (style == Word("DPOS") || style == Word("DNEG"))
            twoPassContours(grid, nx, w, work, ci, style == Word("DPOS"), largest, smallest,
                            rememberedOverride, savedDigits);
        else
            CTOUR(work.data(), w.nxp, w.nyp, ci);
        ccb.LabelDigitsCode = savedDigits;
        if (!isExtremaWord(extrema)) {
            if (trace) core::traceEnd("DOQCON");
            return;
        }
    }
    // 11. Values, boxes or extrema.
    float size = 0.01f;
    if (style.first3("BOX")) {
        // Only BOX0 to BOX9 draw; a letter gives a value above 9 and the call returns without
        // values. BOX3 gives a size of -0.02.
        const int n = messages::digitValue(style.at(3));  // base-36 value of the fourth character
        if (n > 9) {
            if (trace) core::traceEnd("DOQCON");
            return;
        }
        size = -0.005f - 0.005f * float(n);
    }
    // Stored so that later kit-mode calls pass the same size and offset to PRTVAL.
    pv.dispatcher.ValueSize = size;
    pv.dispatcher.ValueOffset = valueOffset(style);
    PRTVAL(work.data(), w.nxp, w.nyp, ci, size, 0.0f, pv.dispatcher.ValueOffset, style, extrema);
    if (trace) core::traceEnd("DOQCON");
}

// Fills missing points (1.0E29 and above) in place. Each column is first interpolated between
// valid rows in the level coordinate, then each row linearly between valid columns. Gaps before
// the first or after the last valid point of a row or column stay missing.
void VFILL(float* grid, int nx, int ny) {
    if (nx < 1 || ny < 1) return;
    const auto& levels = planview::sectionLevelList();
    auto& e = planviewState().dispatcher.SectionLevelCoordinates;
    // 1. The vertical coordinate of each level: ln p for pressure levels,
    // the level number for the others (and for rows beyond the list).
    e.assign(std::max(levels.size(), size_t(ny)) + 1, 0.0f);
    for (size_t k = 1; k < e.size(); ++k) {
        e[k] = float(k);
        if (k <= levels.size()) {
            float value = 0.0f;
            FLPLVL(levels[k - 1], value);
            if (value <= 1.0E29f && value > 0.0f) e[k] = std::log(value);
        }
    }
    auto at = [&](int i, int j) -> float& { return grid[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; };
    // 2. Up and down each column between valid levels.
    for (int i = 1; i <= nx; ++i) {
        int E = 0;
        for (int j = 1; j <= ny; ++j) {
            // NaN counts as missing here too. E is the last valid row, 0 before any.
            if (!(at(i, j) < 1.0E29f)) continue;
            if (E > 0 && E != j - 1) {
                const float a = at(i, E), b = at(i, j);
                const float ca = e[size_t(E)], cb = e[size_t(j)];
                for (int k = E + 1; k <= j - 1; ++k) {
                    float& out = at(i, k);
                    out = 0.0f;
                    // This is linear in the coordinate e. With E = 2, j = 5 and e[k] = k, row 3
                    // gets a + (b - a) / 3. A coordinate at or below 0 at row E writes 0.
                    if (ca > 0.0f) out = ca == cb ? a : a + (ca - e[size_t(k)]) / (ca - cb) * (b - a);
                }
            }
            E = j;
        }
    }
    // 3. Along each row between valid columns.
    for (int j = 1; j <= ny; ++j) {
        int first = 0, last = 0;
        for (int i = 1; i <= nx; ++i) {
            if (at(i, j) <= 1.0E29f) {
                if (first == 0) first = i;
                last = i;
            }
        }
        if (first == 0) continue;
        int a = first;
        for (int i = first + 1; i <= last - 1; ++i) {
            if (at(i, j) <= 1.0E29f) {
                a = i;
                continue;
            }
            int b = i + 1;
            while (!(at(b, j) <= 1.0E29f)) ++b;
            // With valid columns a = 2 (value 10) and b = 5 (value 40), column 3 gets (1 × 40 + 2
            // × 10) / 3 = 20.
            at(i, j) = (float(i - a) * at(b, j) + float(b - i) * at(a, j)) / float((b - i) + (i - a));
        }
    }
}

void SETQCV(int& status) {
    auto& pv = planviewState();
    auto& ps = graphicsState().plotState;
    // The interval and the other contour settings are reset only before the first plot of a
    // picture.
    if (ps.PlotCount == 0) {
        ps.ContourInterval = 0.0f;
        ps.SecondInterval = -3.0E25f;
        pv.contourControlBlock.ThirdWord = 0;
        pv.contourControlBlock.FourthWord = 0;
        pv.contourControlBlock.ContourSmoothing = 0;
    }
    for (;;) {
        BLQAVLN(0);
        const std::string line = core::fmtA(
            " CONTOUR INTERVAL =" + core::fmtE(ps.ContourInterval, 12, 1) + " - INPUT NEW VALUE - ", 80);
        WTQAVLN(0, line);
        int st = 0;
        const std::string answer = GETCOMMAND(st);
        if (st != 0 || core::trim(answer).empty()) break;
        float value = 0.0f;
        if (readNumber(answer, value)) {
            ps.ContourInterval = value;
            break;
        }
    }
    status = 0;
}

}  // namespace kest
