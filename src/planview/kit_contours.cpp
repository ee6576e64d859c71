// Kit contour levels, line contours, fills and colour schemes.
#include "planview/kit_contours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "gridmath/grid_kernels.h"
#include "maps/map_background.h"
#include "planview/colour_scheme.h"
#include "planview/contour_key.h"
#include "planview/contour_kit.h"
#include "planview/contour_tracer.h"
#include "planview/external_words.h"
#include "planview/grid_to_plot.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "settings/state.h"

namespace kest {

namespace {

// Marker passed to the clamps: grid values equal to it keep their value.
constexpr float kMissingValue = 9.9E31f;
// Length of the level list. CTOURCALC stores at most this many levels, and both it and CTOURFILL
// pad the caller's vector to this length.
constexpr size_t kMaxListLevels = 1000;

planview::KitGrid kitGrid(const float* g, int nx, int ny) { return planview::KitGrid{g, nx, ny}; }

// Where grid point (1, 1) and the grid spacings land in plot units: the
// transform the map and the tracer use, so that fills follow the coasts.
planview::GridPlacement placement(int nx, int ny) {
    float x[2] = {0.0f, 1.0f}, y[2] = {0.0f, 1.0f};
    // The origin comes from point (0, 0). The spacings come from the point (1, 1), one step along
    // each axis.
    planview::gridToPlot(x, y, 2, nx, ny);
    planview::GridPlacement p;
    p.x0 = x[0];
    p.y0 = y[0];
    p.dx = double(x[1]) - x[0];
    p.dy = double(y[1]) - y[0];
    return p;
}

// -9.8E29 and 9.8E29 however the file wrote them.
bool isGridMinimumSentinel(double v) { return std::fabs(v - planview::kGridMinimumSentinel) < 1.0E27; }
// A tolerance of 1.0E27 around -9.8E29 and 9.8E29 covers values that went through a float or were
// written with few digits.
bool isGridMaximumSentinel(double v) { return std::fabs(v - planview::kGridMaximumSentinel) < 1.0E27; }

Colour packed(const RgbColour& c) { return platform::rgbColour(c.red, c.green, c.blue); }
// The ink is the low 24 bits of plot colour 1.
Colour ink() { return Colour(uint32_t(settingsState().colourTable.PlotColourTable[0]) & 0xFFFFFFu); }

// The key's frame: below the plot, from its left edge to its right edge
// (at most 0.9 of the window, a cap kept until the next level computation).
planview::KeyFrame keyFrame() {
    auto& f = planviewState().kit.PlotAreaFractions;
    if (f[2] > 0.9f) f[2] = 0.9f;
    planview::KeyFrame k;
    k.left = std::max(0.02, double(f[0]));
    k.right = std::max(k.left + 0.05, double(f[2]));
    k.plotBottom = f[1];
    int w = 1, h = 1;
    graphics::penWindowPixels(w, h);
    // The number of strip rows follows the window height: up to 600 pixels gives 2, up to 999
    // gives 4, and a taller window gives 6.
    k.stripRows = h <= 600 ? 2 : (h <= 999 ? 4 : 6);
    return k;
}

// The gradient form of the scheme, over the defaults given.
planview::GradientScheme gradientScheme(const RgbColour& start, const RgbColour& end) {
    planview::GradientScheme g;
    g.start = start;
    g.end = end;
    const std::string& name = settingsState().contourColourSettings.ContourSchemeName;
    // A blank or "NULL" scheme name keeps the defaults passed in, and so does a scheme file that
    // cannot be read.
    if (core::trim(name) != "NULL" && !core::trim(name).empty()) {
        std::vector<std::string> lines;
        if (planview::readSchemeFile(core::trim(name), lines)) planview::readGradientScheme(lines, g);
    }
    return g;
}

// The map drawn again over a fill whose key stands along the bottom edge:
// the degree labels of the net keep above the key's boxes (and the labels
// under them, which reach half their width beyond the boxes' ends).
void redrawMapAboveKey(DrawSurface* s) {
    if (s == nullptr) {
        // With no surface there is no key to keep clear, so the map is simply redrawn.
        planview::planMap().redrawOverPlot();
        return;
    }
    const planview::KeyFrame f = keyFrame();
    const planview::KeyLayout k = planview::keyLayout(*s, f);
    double x0 = 0, x1 = 0, y = 0;
    s->unitsToPixels(f.left, 0.0, x0, y);
    s->unitsToPixels(f.right, 0.0, x1, y);
    // The clear area reaches four text heights beyond each end of the frame. It stands three
    // pixels off the top of the boxes.
    const double reach = 4.0 * double(k.textHeight);
    double left = 0, right = 0, floor = 0;
    s->pixelsToUnits(x0 - reach, k.boxTop + 3.0, left, floor);
    s->pixelsToUnits(x1 + reach, k.boxTop + 3.0, right, floor);
    // The guard is built before the redraw and stays in scope through it.
    const maps::NetLabelsAbove above(float(std::min(left, right)), float(std::max(left, right)), float(floor));
    planview::planMap().redrawOverPlot();
}

}  // namespace

void CTFLTMINMAX(float* grid, int nx, int ny, float lower, float upper, float missing, int32_t tag) {
    if (core::tracing())
        core::logLine("CTFLTMINMAX: TAG = " + std::to_string(tag) + " LOWER = " + core::fmtE(lower, 12, 4) +
                      " UPPER = " + core::fmtE(upper, 12, 4));
    const size_t n = size_t(std::max(nx, 0)) * size_t(std::max(ny, 0));
    // Values are clamped in place, so the caller's grid changes. Example: with lower 0 and upper
    // 50, 63 becomes 50 and -2 becomes 0.
    for (size_t k = 0; k < n; ++k)
        if (grid[k] != missing) grid[k] = std::max(lower, std::min(upper, grid[k]));
}

void BOGUS(const float*, int, int) {
    // The kit's plot is set afresh: the whole window, solid lines.
    if (DrawSurface* s = platform::currentSurface()) s->setLineStyle(LineStyle::Solid);
}

void CTOURCALC(const float* grid, int nx, int ny, std::vector<float>& levels, float& gmin, float& gmax,
               int32_t& count, float& interval) {
    auto& pv = planviewState();
    auto& ccb = pv.contourControlBlock;
    auto& kit = pv.kit;
    const auto& limits = graphicsState().plotScaleState;
    const auto& single = pv.contourOverride;
    count = 0;
    // The vector is grown so that every level slot below kMaxListLevels can be written without a
    // size check.
    if (levels.size() < kMaxListLevels) levels.resize(kMaxListLevels, 0.0f);
    // 1.
    ccb.MaxContourLevels = std::max(50, std::min(200, ccb.MaxContourLevels));
    const int maxLevels = ccb.MaxContourLevels;
    // 2.
    core::logLine(" CTOUR-NC,NR,CI,SZ,VMN,VMX=>" + core::fmtI(nx, 4) + core::fmtI(ny, 4) +
                  core::fmtE(interval, 10, 3) + core::fmtE(0.0, 10, 3) +
                  core::fmtE(limits.ContourLowerLimit, 10, 3) + core::fmtE(limits.ContourUpperLimit, 10, 3));
    ++kit.CallCount;
    // 17 first: the plot area does not depend on the levels.
    {
        // The plot area comes from the transformed corners (0, 0) and (nx, ny). The right and top
        // edges are trimmed by 0.01 and 0.02 in plan view, or 0.02 and 0.025 in a section. This
        // runs even for an empty grid.
        float x[2] = {0.0f, float(nx)}, y[2] = {0.0f, float(ny)};
        planview::gridToPlot(x, y, 2, nx, ny);
        auto& f = kit.PlotAreaFractions;
        if (planview::displayModeChar() == 'M') {
            f = {std::max(0.0f, x[0]), std::max(0.0f, y[0]), x[1] - 0.01f, y[1] - 0.02f};
        } else {
            f = {x[0], std::max(0.0f, y[0]), x[1] - 0.02f, y[1] - 0.025f};
        }
    }
    if (nx < 1 || ny < 1) return;
    // 3.
    int32_t missing = 0, status = 0;
    GDSTAT(grid, nx, ny, 9.8E29f, missing, gmin, gmax, ccb.GridMean, ccb.GridStdDev, status);
    ccb.GridMinimum = gmin;
    ccb.GridMaximum = gmax;
    // On a GDSTAT failure no levels are stored. gmin and gmax still hold what GDSTAT returned.
    if (status != 0) return;
    // 4-10.
    const double lo = gmin, hi = gmax, range = hi - lo;
    LevelSpacing sp;
    if (!planview::chooseLevelSpacing(lo, hi, interval, maxLevels, sp)) return;
    double ti = sp.interval;
    const double k = sp.multiplier, first = sp.first;
    // 11.
    double t = sp.top;
    // A top level that reaches the grid maximum would never be crossed, so it is lowered by one
    // interval.
    if (t >= hi) t -= ti;
    // 12.
    const double m = std::trunc((t - first) / (ti + 0.5)) + 1.0;
    ++kit.CallCount;
    core::logLine(" CTOUR PLOT" + core::fmtI(kit.CallCount, 3) + " MN/MX/CINT=" + core::fmtE(lo, 15, 5) +
                  core::fmtE(hi, 15, 5) + core::fmtE(ti, 15, 5));
    // A NaN count or one above the limit reports an error and stores no levels.
    if (!(m >= 0.0) || m > double(maxLevels)) {
        planview::contourSpecError(planview::tooManyLevels(m, maxLevels, sp.requested));
        return;
    }
    // 13.
    if (sp.requested > 0.0) ti = sp.requested;
    ccb.TracerInterval = float(ti);
    double j = sp.firstKey - k;
    // 14.
    double step = 0.0, S = 0.0;
    if (range < 10.0) {
        // Small ranges keep fractional steps. Larger ones round both the step and the start.
        // Example: range 500, interval 4 and first level 1000 give step 4 and S = round(996.004) =
        // 996, so the first pass lands on 1000.
        step = ti * 1.0000358;
        S = first - step + 0.001 * ti;
    } else {
        step = std::round(ti * 1.0000358);
        S = std::round(first - step + 0.001 * ti);
        // Example: range 5000, first level 5000 and interval 40 give S = round(4960.04) = 4960,
        // which trunc(496) x 10 keeps as 4960.
        if (range > 1000.0 && range <= 10000.0)
            S = std::trunc(S / 10.0) * 10.0;
        else if (range > 10000.0)
            S = std::trunc(S / 100.0) * 100.0;
    }
    // A step that rounds to nothing would never leave the first level.
    if (!(step > 0.0)) {
        planview::contourSpecError();
        return;
    }
    // 15.
    double M = 1.0;
    if (planview::precipitationFieldFlag() == 1) {
        if (step < 1.0) M = 10.0;
    } else if (step < 1.0) {
        double v = S + step;
        // M scales S into an integer key for fractional steps. The value is multiplied by the
        // running M each time. Example: S + step = 0.05 gives M = 10 and v = 0.5, then M = 100 and
        // v = 50, so the loop ends with M = 100. The guard caps this at 40 rounds.
        for (int guard = 0; v > 0.0 && v < 1.0 && guard < 40; ++guard) {
            M *= 10.0;
            v *= M;
        }
    }
    // 16.
    const bool small = range < 0.1;
    double lastKey = 0.0;
    for (int pass = 1; pass <= int(kMaxListLevels); ++pass) {
        S += step;
        // Under a range of 0.1 the key advances by the multiplier from firstKey. Otherwise the key
        // is the truncated scaled level. Example: S = 2.5 with M = 1 and range 8 gives j = 25.
        if (small)
            j += k;
        else
            j = std::trunc(range < 10.0 ? S * M * 10.0 : S * M);
        // A single-level override replaces both the level and its key, and stops the loop after
        // one pass.
        if (single.on()) {
            j = single.Level;
            S = single.Level;
        }
        if (S >= hi) break;
        if (S < limits.ContourLowerLimit) {
            if (single.on()) break;  // a single level outside the limits draws nothing
            continue;
        }
        if (S > limits.ContourUpperLimit) break;
        // The limits are tested against the key j (within 1) as well as against the level S.
        if (limits.ContourLowerLimit > j + 1.0) {
            if (single.on()) break;
            continue;
        }
        if (limits.ContourUpperLimit < j - 1.0) break;
        while (j > 40000.0) j = std::trunc(j / 10.0);
        // A level whose key equals the previous stored key is skipped, so it does not repeat.
        if (count > 0 && j == lastKey) continue;
        if (size_t(count) >= kMaxListLevels) break;
        levels[size_t(count)] = float(S);
        ++count;
        lastKey = j;
        if (single.on()) break;
    }
}

void CTOURLINE(float* grid, int nx, int ny, const std::vector<float>& levels, float, float, int32_t count) {
    DrawSurface* s = platform::currentSurface();
    if (s == nullptr || count <= 0) return;
    const auto& ct = settingsState().colourTable;
    // The colour is plot-table entry ChosenEntry, clamped to 1..16. A negative line-type override
    // counts as 0.
    const int entry = std::clamp(ct.ChosenEntry, 1, 16);
    const Colour colour = Colour(uint32_t(ct.PlotColourTable[size_t(entry - 1)]) & 0xFFFFFFu);
    const LineStyle style = graphics::lineStyleOf(std::max(0, ct.LineTypeOverride));
    const auto g = kitGrid(grid, nx, ny);
    const auto p = placement(nx, ny);
    // The loop stops at the vector's end even if count is larger.
    for (int32_t i = 0; i < count && size_t(i) < levels.size(); ++i)
        planview::paintLevelLines(*s, g, p, levels[size_t(i)], colour, style);
    // The line style is set back to solid, so later drawing does not inherit the override's style.
    s->setLineStyle(LineStyle::Solid);
}

void CTOURLINEGRAD(float* grid, int nx, int ny, const std::vector<float>&, float gmin, float gmax,
                   int32_t count) {
    const auto& store = settingsState().settingsStore;
    // 1-2.
    planview::GradientScheme sc = gradientScheme(store.LineGradientMinColour, store.LineGradientMaxColour);
    // 3.
    if (isGridMinimumSentinel(sc.lower)) sc.lower = gmin;
    if (isGridMaximumSentinel(sc.upper)) sc.upper = gmax;
    // 4.
    CTFLTMINMAX(grid, nx, ny, float(sc.lower), float(sc.upper), kMissingValue, 2);
    DrawSurface* s = platform::currentSurface();
    if (s == nullptr || count <= 0) return;
    // 5-7. The kit spreads the lines evenly over the range: line k of n at
    // lower + k (upper - lower) / (n + 1), in the colour of its place.
    const auto g = kitGrid(grid, nx, ny);
    const auto p = placement(nx, ny);
    const Colour start = packed(sc.start), end = packed(sc.end);
    for (int32_t k = 1; k <= count; ++k) {
        // Example: count 3 over 0..40 places lines at 10, 20 and 30, at fractions 1/4, 1/2 and 3/4
        // of the way from the start colour. The levels list is not used.
        const double f = double(k) / double(count + 1);
        planview::paintLevelLines(*s, g, p, sc.lower + f * (sc.upper - sc.lower),
                                  planview::blend(start, end, f), LineStyle::Solid);
    }
    // 8.
    planview::drawRampKey(*s, keyFrame(), start, end, ink());
}

void CTOURFILLCOLORINTP(int n, std::array<int32_t, 100>& red, std::array<int32_t, 100>& green,
                        std::array<int32_t, 100>& blue) {
    const auto& cs = settingsState().contourColourSettings;
    red.fill(0);
    green.fill(0);
    blue.fill(0);
    // The number of key colours is clamped to the table size, and the level count to the 100 slots
    // of the tables.
    const int K = std::clamp(cs.KeyColourCount, 0, ContourColourSettings::kKeyColours);
    const int levelsWanted = std::clamp(n, 0, 100);
    auto key = [&](int b, int c) {
        const RgbColour& k =
            cs.KeyColourTable[size_t(std::clamp(b, 1, ContourColourSettings::kKeyColours) - 1)];
        return c == 0 ? k.red : (c == 1 ? k.green : k.blue);
    };
    std::array<int32_t, 100>* tables[3] = {&red, &green, &blue};
    // One key colour (or none): every level takes key colour 1.
    if (K <= 1) {
        for (int i = 0; i < levelsWanted; ++i)
            for (int c = 0; c < 3; ++c) (*tables[c])[size_t(i)] = key(1, c);
        return;
    }
    // s is the block length. When n is below K - 1 the division gives 0, and s is set to 2.
    int s = n / (K - 1);
    if (s == 0) s = 2;
    // More levels than the block ramp reaches: all levels spread linearly
    // from key colour 1 to key colour K, halves rounded up.
    if (n > s * (K - 1) + 1) {
        for (int i = 1; i <= levelsWanted; ++i) {
            const double t = n > 1 ? double(i - 1) * double(K - 1) / double(n - 1) : 0.0;
            const int b = std::min(int(t), K - 2) + 1;
            const double f = t - double(b - 1);
            for (int c = 0; c < 3; ++c)
                (*tables[c])[size_t(i - 1)] =
                    int32_t(std::floor(key(b, c) + f * (key(b + 1, c) - key(b, c)) + 0.5));
        }
        return;
    }
    // Blocks of s levels, each starting at a key colour and moving toward
    // the next in equal integer steps.
    int i = 0, b = 1;
    while (i + 1 <= n && i < 100) {
        ++i;
        for (int c = 0; c < 3; ++c) {
            auto& tab = *tables[c];
            tab[size_t(i - 1)] = key(b, c);
            const int d = b + 1 <= K ? key(b + 1, c) - key(b, c) : 0;
            // Example: 10 levels over 3 key colours gives s = 5. If key 1's red is 0 and key 2's
            // red is 100, levels 1-5 get red 0, 20, 40, 60 and 80. The block that starts at key
            // colour K has no next colour, so it repeats that colour.
            const int step = std::abs(d) / s;
            for (int t = 1; t <= s - 1 && i + t <= 100; ++t) {
                const int32_t prev = tab[size_t(i + t - 2)];
                tab[size_t(i + t - 1)] = d > 0 ? prev + step : (d < 0 ? prev - step : key(b, c));
            }
        }
        i = i + s - 1;
        ++b;
    }
}

void CTOURFILL(float* grid, int nx, int ny, std::vector<float>& levels, float gmin, float gmax,
               int32_t count) {
    auto& pv = planviewState();
    auto& kit = pv.kit;
    auto& cs = settingsState().contourColourSettings;
    auto& store = settingsState().settingsStore;
    const auto& ct = settingsState().colourTable;
    // 1.
    const int32_t rememberedKeyCount = cs.KeyColourCount;
    int lastExponent = 0;
    // The level table is reset each call, so levels from a scheme apply to this call only.
    kit.ContourLevelTable.fill(kMissingValue);
    const std::string scheme = core::trim(cs.ContourSchemeName);
    const bool noScheme = scheme.empty() || scheme == "NULL";
    DrawSurface* s = platform::currentSurface();
    const auto g = kitGrid(grid, nx, ny);
    const auto p = placement(nx, ny);
    if (levels.size() < kMaxListLevels) levels.resize(kMaxListLevels, 0.0f);
    int plotCount = 0;
    std::vector<Colour> colours;
    std::vector<double> drawLevels;
    std::vector<planview::HatchStyle> hatches;
    if (cs.ContourDisplayMode == 3) {
        // 2. Pattern fill in the overlay's colour.
        int style = store.ContourFillStyle;
        if (!noScheme) {
            std::vector<std::string> lines;
            if (planview::readSchemeFile(scheme, lines)) planview::readPatternScheme(lines, style);
            store.ContourFillStyle = style;
        }
        plotCount = std::clamp(count, 0, 100);
        std::vector<planview::HatchStyle>& styles = hatches;
        // The hatch pattern changes with every level. The angle a cycles 1..4 and the density d
        // advances each time a wraps. Example: level 5 gets (d 2, a 1). The pairs repeat after 20
        // levels.
        int d = 1, a = 1;
        for (int i = 0; i < plotCount; ++i) {
            styles.push_back({style, d, a});
            colours.push_back(
                Colour(uint32_t(ct.PlotColourTable[size_t(
                           std::clamp(graphicsState().plotState.OverlayColourIndex + 1, 1, 16) - 1)]) &
                       0xFFFFFFu));
            if (++a > 4) {
                a = 1;
                if (++d > 5) d = 1;
            }
            drawLevels.push_back(levels[size_t(i)]);
        }
        if (s != nullptr && plotCount > 0)
            planview::paintHatching(*s, g, p, drawLevels, styles, colours.front());
    } else {
        // 3. Colour fill.
        int fillMode = 2;
        int K = cs.KeyColourCount;
        if (!noScheme) {
            std::vector<std::string> lines;
            planview::ColourFillScheme sc;
            if (planview::readSchemeFile(scheme, lines)) {
                sc = planview::readColourFillScheme(lines);
                if (!sc.usable) {
                    // The box says what the log says: the file is there, and
                    // why it cannot be used.
                    const std::string text = "ERROR - CONTOUR CONFIGURATION FILE " +
                                             core::trim(core::fmtA("USER\\" + scheme + ".DAT", 20)) +
                                             " UNREADABLE: " + sc.fault;
                    core::logLine(text);
                    platform::messageBox(platform::MessageKind::Error, "Error", text);
                }
            }
            if (sc.usable) {
                fillMode = sc.fillMode;
                K = std::clamp(sc.keyCount, 0, ContourColourSettings::kKeyColours);
                for (size_t c = 0; c < sc.colours.size(); ++c) cs.KeyColourTable[c] = sc.colours[c];
                for (size_t l = 0; l < sc.levels.size(); ++l) kit.ContourLevelTable[l] = float(sc.levels[l]);
                lastExponent = sc.lastExponent;
            } else {
                // An unusable scheme falls back to fill mode 1 with two key colours.
                fillMode = 1;
                K = 2;
            }
            cs.KeyColourCount = K;
        }
        // The sentinels of the first two levels.
        if (kit.ContourLevelTable[0] == float(planview::kGridMinimumSentinel))
            kit.ContourLevelTable[0] = gmin;
        if (kit.ContourLevelTable[1] == float(planview::kGridMaximumSentinel))
            kit.ContourLevelTable[1] = gmax;
        if (fillMode == 3) {
            // In fill mode 3 the scheme supplies both the levels and the colours: one band per key
            // colour, and at least one band.
            plotCount = std::max(1, K);
            for (int i = 0; i < plotCount; ++i) {
                const RgbColour& c = cs.KeyColourTable[size_t(i)];
                kit.FillRed[size_t(i)] = c.red;
                kit.FillGreen[size_t(i)] = c.green;
                kit.FillBlue[size_t(i)] = c.blue;
                levels[size_t(i)] = kit.ContourLevelTable[size_t(i)];
            }
        } else {
            plotCount = std::clamp(count, 0, 100);
            CTOURFILLCOLORINTP(plotCount, kit.FillRed, kit.FillGreen, kit.FillBlue);
            // The grid is clamped in place to ±9.8E29.
            CTFLTMINMAX(grid, nx, ny, -9.8E29f, 9.8E29f, kMissingValue, 4);
        }
        for (int i = 0; i < plotCount; ++i) {
            colours.push_back(platform::rgbColour(kit.FillRed[size_t(i)], kit.FillGreen[size_t(i)],
                                                  kit.FillBlue[size_t(i)]));
            drawLevels.push_back(levels[size_t(i)]);
        }
        // Levels the scheme left unset are no levels.
        while (!drawLevels.empty() && !(drawLevels.back() < 9.8E29)) {
            drawLevels.pop_back();
            colours.pop_back();
        }
        plotCount = int(drawLevels.size());
        // Where no precipitation fell nothing is filled: the lowest band
        // starts just above zero (a thousandth of the interval, above the
        // noise of a packed field's zeros).
        double floor = -std::numeric_limits<double>::infinity();
        if (planview::precipitationFieldFlag() == 1 && plotCount >= 2)
            floor = 0.001 * (drawLevels[1] - drawLevels[0]);
        if (s != nullptr && plotCount > 0) planview::paintBands(*s, g, p, drawLevels, colours, floor);
    }
    // 4. Key labels.
    for (int i = 0; i < plotCount; ++i)
        kit.FillKeyLabels[size_t(i)] = planview::keyLabel(levels[size_t(i)], lastExponent);
    // 5. The map over the fill, the colour bar.
    redrawMapAboveKey(s);
    CLRBAR();
    // 6. The key.
    if (s != nullptr && plotCount > 0) {
        std::vector<std::string> labels(kit.FillKeyLabels.begin(), kit.FillKeyLabels.begin() + plotCount);
        // Hatch styles are passed only for a pattern fill, so the key boxes match the bands.
        planview::drawBandKey(*s, keyFrame(), colours, labels, ink(), hatches.empty() ? nullptr : &hatches);
    }
    cs.KeyColourCount = rememberedKeyCount;
}

void CTOURFILLGRAD(float* grid, int nx, int ny, const std::vector<float>&, float gmin, float gmax, int32_t) {
    const auto& store = settingsState().settingsStore;
    // 1.
    planview::GradientScheme sc = gradientScheme(store.FillGradientMinColour, store.FillGradientMaxColour);
    // 2.
    if (isGridMinimumSentinel(sc.lower)) sc.lower = gmin;
    if (isGridMaximumSentinel(sc.upper)) sc.upper = gmax;
    // 3. Values outside the scheme's range take the colour of its ends.
    CTFLTMINMAX(grid, nx, ny, float(sc.lower), float(sc.upper), kMissingValue, 5);
    // 5. The colour scale spans the grid's own range.
    CTFLTMINMAX(grid, nx, ny, gmin, gmax, kMissingValue, 6);
    DrawSurface* s = platform::currentSurface();
    const Colour start = packed(sc.start), end = packed(sc.end);
    // 6.
    if (s != nullptr)
        planview::paintGradient(*s, kitGrid(grid, nx, ny), placement(nx, ny), gmin, gmax, start, end);
    redrawMapAboveKey(s);
    CLRBAR();
    // 7.
    if (s != nullptr) planview::drawRampKey(*s, keyFrame(), start, end, ink());
}

}  // namespace kest
