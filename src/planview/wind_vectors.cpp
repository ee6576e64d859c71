// Wind arrows and wind barbs.
#include "planview/wind_vectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "graphics/text_boxes.h"
#include "graphics/wind_symbols.h"
#include "maps/grid_to_plot.h"
#include "maps/state.h"
#include "planview/display_entry.h"
#include "planview/drawn_window.h"
#include "planview/external_words.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "planview/streamlines.h"
#include "planview/stroke_digits.h"
#include "platform/draw_surface.h"

namespace kest {

namespace {

constexpr int kBufferSize = 100;

// Bit 0 of a v value marks a southern-hemisphere point (HEMIFL).
bool hemisphereBit(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 1u) != 0;
}

// A speed limit squared, unless its magnitude is 1.0E15 or more (the
// defaults, which mean no limit).
double squaredLimit(float limit) {
    const double l = limit;
    return std::fabs(l) >= 1.0E15 ? l : l * l;
}

// Converts the symbol to plot units and draws it with one move and draws.
// In a section the wind symbols keep inside the section's frame, around
// which stand the labels of the levels and places and the title lines: a
// symbol of an edge row or column that would reach over the frame is moved
// in until it lies whole inside (a westerly barb of the first column would
// otherwise lie wholly outside and be lost), and anything still beyond the
// frame is cut at it. Plan views are drawn as they are.
class SectionFrameCut {
  public:
    // The frame: the columns and rows of the section that hold winds.
    SectionFrameCut(const float* u, const float* v, int nc, int nr) {
        const bool section = planview::crossSectionMode() > 1 || planview::timeSectionMode() > 1;
        surface_ = section ? platform::currentSurface() : nullptr;
        int i0 = nc, i1 = -1, j0 = nr, j1 = -1;
        for (int j = 0; surface_ && j < nr; ++j)
            for (int i = 0; i < nc; ++i) {
                const size_t k = size_t(j) * size_t(nc) + size_t(i);
                if (!(u[k] <= 1.0E25f && v[k] <= 1.0E25f)) continue;
                i0 = std::min(i0, i);
                i1 = std::max(i1, i);
                j0 = std::min(j0, j);
                j1 = std::max(j1, j);
            }
        if (!surface_ || i1 <= i0 || j1 <= j0) {
            surface_ = nullptr;
            return;
        }
        float x[2] = {float(i0), float(i1)}, y[2] = {float(j0), float(j1)};
        CTRANS(x, y, 2, nc, nr);
        surface_->area(area_[0], area_[1], area_[2], area_[3]);
        surface_->units(units_[0], units_[1], units_[2], units_[3]);
        // The frame as the plot area, in the same units: nothing moves.
        const double x0 = std::min(x[0], x[1]), x1 = std::max(x[0], x[1]);
        const double y0 = std::min(y[0], y[1]), y1 = std::max(y[0], y[1]);
        double px0, py0, px1, py1;
        surface_->unitsToPixels(x0, y0, px0, py0);
        surface_->unitsToPixels(x1, y1, px1, py1);
        const double w = surface_->width(), h = surface_->height();
        surface_->setArea((px0 + 0.5) / w, (py0 + 0.5) / h, (px1 + 0.5) / w, (py1 + 0.5) / h);
        surface_->setUnits(x0, y0, x1, y1);
        // The frame less a pixel and a half on each side: a symbol moved in
        // stays clear of the cut, which falls on whole pixels. On the left
        // the pressure or height labels of the levels stand centred on the
        // frame's edge: a symbol moved in keeps clear of half the widest of
        // them (four digits of the grid values' largest size).
        double labelWidth = 0.0, labelHeight = 0.0;
        planview::digitTextExtent(1000.0f, 0.01f, 0, labelWidth, labelHeight);
        int penWidth = 1, penHeight = 1;
        graphics::penWindowPixels(penWidth, penHeight);
        const double ux = px1 > px0 ? (x1 - x0) / (px1 - px0) : 0.0;  // units a pixel
        const double uy = py1 > py0 ? (y1 - y0) / (py1 - py0) : 0.0;
        inside_[0] = x0 + (1.5 + 0.5 * labelWidth * penWidth) * ux;
        inside_[1] = y0 + 1.5 * uy;
        inside_[2] = x1 - 1.5 * ux;
        inside_[3] = y1 - 1.5 * uy;
        surface_->setClipToArea(true);
        graphics::setTextBoxClip(px0, py0, px1, py1);
    }
    ~SectionFrameCut() {
        if (!surface_) return;
        surface_->flush();
        surface_->setClipToArea(false);
        surface_->setArea(area_[0], area_[1], area_[2], area_[3]);
        surface_->setUnits(units_[0], units_[1], units_[2], units_[3]);
        graphics::clearTextBoxClip();
    }
    SectionFrameCut(const SectionFrameCut&) = delete;
    SectionFrameCut& operator=(const SectionFrameCut&) = delete;

    // Moves the points of a symbol (plot units) as one, so that it lies
    // inside the frame where it fits; nothing outside a section.
    void keepInside(float* x, float* y, int n) const {
        if (!surface_ || n <= 0) return;
        auto shift = [n](float* p, double low, double high) {
            const auto [a, b] = std::minmax_element(p, p + n);
            double by = 0.0;
            if (*b - *a > high - low) return;  // wider than the frame: cut only
            if (*a < low)
                by = low - *a;
            else if (*b > high)
                by = high - *b;
            for (int k = 0; k < n; ++k) p[k] = float(p[k] + by);
        };
        shift(x, inside_[0], inside_[2]);
        shift(y, inside_[1], inside_[3]);
    }

  private:
    DrawSurface* surface_ = nullptr;
    double area_[4] = {}, units_[4] = {};
    double inside_[4] = {};  // the frame the symbols are kept in
};

void drawSymbol(const planview::SymbolLine& s, float* xb, float* yb, int nc, int nr, const SectionFrameCut& cut) {
    const int n = int(std::min(s.x.size(), size_t(kBufferSize)));
    if (n == 0) return;
    std::copy(s.x.begin(), s.x.begin() + n, xb);
    std::copy(s.y.begin(), s.y.begin() + n, yb);
    CTRANS(xb, yb, n, nc, nr);
    cut.keepInside(xb, yb, n);
    PLOT(xb[0], yb[0], 3);
    for (int k = 1; k < n; ++k) PLOT(xb[k], yb[k], 2);
}

}  // namespace

namespace planview {

SymbolLine windBarb(float i, float j, double u, double v, bool south) {
    SymbolLine s;
    auto add = [&](double x, double y) {
        if (s.x.size() >= size_t(kBufferSize)) return;
        s.x.push_back(float(x));
        s.y.push_back(float(y));
    };
    // Geometry in grid units; the flags are counted in knots.
    const double speed = std::sqrt(u * u + v * v + 1.0E-6);
    const double knots = kKnotsPerMetrePerSecond * speed;
    const double dx = -u / speed, dy = -v / speed;  // into the wind
    const int n = int(std::trunc(0.02 * knots));
    const double staff = 0.7 + 0.1 * (n - 1);
    add(i, j);
    double cx = i + staff * dx, cy = j + staff * dy;
    add(cx, cy);
    if (knots < 2.5) return s;
    double fx = 0.2 * -v / speed, fy = 0.2 * u / speed;
    if (south) {
        fx = -fx;
        fy = -fy;
    }
    const double ex = 0.1 * dx, ey = 0.1 * dy;
    const graphics::BarbFlags flags = graphics::barbFlags(knots);
    auto stepIn = [&](double scale) {
        cx -= scale * ex;
        cy -= scale * ey;
        add(cx, cy);
    };
    // A light wind's half feather sits one step in from the end.
    if (flags.pennants == 0 && flags.feathers == 0) stepIn(1.0);
    for (int k = 0; k < flags.pennants; ++k) {
        add(cx + fx, cy + fy);
        stepIn(1.0);
    }
    if (knots >= 50.0) stepIn(1.0);  // the gap after the pennants
    for (int k = 0; k < flags.feathers; ++k) {
        add(cx + fx + ex, cy + fy + ey);
        add(cx, cy);
        stepIn(1.0);
    }
    if (flags.halves != 0) {
        add(cx + fx / 2 + ex / 2, cy + fy / 2 + ey / 2);
        add(cx, cy);
        stepIn(0.5);
    }
    return s;
}

SymbolLine windArrow(float i, float j, double u, double v, double scale, double largestSquare, bool south) {
    const double su = scale * u, sv = scale * v;
    const double h = (1.0 / 3.0) * (1.0 - (u * u + v * v) / (3.0 * largestSquare));
    const double tipX = i + su, tipY = j + sv;
    const double side = south ? -1.0 : 1.0;
    SymbolLine s;
    s.x = {float(i - su), float(tipX), float(tipX - 2 * h * su + side * h * sv)};
    s.y = {float(j - sv), float(tipY), float(tipY - 2 * h * sv - side * h * su)};
    return s;
}

}  // namespace planview

void VECTOR(float* u, float* v, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    auto& ps = graphicsState().plotState;
    // 1. The plotted window of a plan view, cut out of both components.
    const bool plan = mode == 'M';
    const planview::DrawnWindow w = planview::drawnWindow(std::max(nx, 0), std::max(ny, 0), plan, "VECTOR");
    const size_t n = size_t(std::max(w.nxp, 0)) * size_t(std::max(w.nyp, 0));
    std::vector<float> wu(n), wv(n);
    planview::copyWindow(u, nx, w, wu);
    planview::copyWindow(v, nx, w, wv);
    // 2. A new picture or an overlay; 3. the map background of a new
    // picture (a time section's frame draws it once).
    planview::startPictureOrOverlay(plan, mode != 'T');
    // 4.
    SETCOLR(int16_t(ps.OverlayColourIndex + 1));
    ARROW(wu.data(), wv.data(), w.nxp, w.nyp, ps.ContourInterval);
}

void ARROW(float* u, float* v, int nx, int ny, float cint) {
    std::array<float, kBufferSize> xb{}, yb{};
    ARROWX(u, v, xb.data(), yb.data(), nx, ny, cint);
}

void ARROWX(float* u, float* v, float* xb, float* yb, int nx, int ny, float cint) {
    const auto& ps = graphicsState().plotState;
    if (nx < 1 || ny < 1) return;
    const auto& limits = graphicsState().plotScaleState;
    const double low = squaredLimit(limits.ContourLowerLimit);
    const double high = squaredLimit(limits.ContourUpperLimit);
    // 3. Statistics over the valid points.
    const size_t npts = size_t(nx) * size_t(ny);
    double largest = 1.0E-30, smallest = 1.0E30, sumU = 0, sumV = 0, sumSq = 0;
    long count = 0;
    for (size_t k = 0; k < npts; ++k) {
        if (!(u[k] <= 1.0E29f && v[k] <= 1.0E29f) || !std::isfinite(u[k]) || !std::isfinite(v[k])) continue;
        const double s2 = double(u[k]) * u[k] + double(v[k]) * v[k];
        largest = std::max(largest, s2);
        smallest = std::min(smallest, s2);
        sumU += u[k];
        sumV += v[k];
        sumSq += s2;
        ++count;
    }
    auto& ccb = planviewState().contourControlBlock;
    ccb.GridMaximum = float(std::sqrt(largest));
    ccb.GridMinimum = float(std::sqrt(smallest));
    ccb.GridMean = count > 0 ? float(std::sqrt(sumU * sumU + sumV * sumV) / double(count)) : 0.0f;
    ccb.GridStdDev = count > 0 ? float(std::sqrt(sumSq / double(count))) : 0.0f;
    core::logLine(" ARROWX: MODE" + core::fmtI(ps.VectorDisplayMode, 2) + " POINTS" + core::fmtI(count, 8) +
                  " MAX/MIN/MEAN/RMS=" + core::fmtE(ccb.GridMaximum, 12, 4) +
                  core::fmtE(ccb.GridMinimum, 12, 4) + core::fmtE(ccb.GridMean, 12, 4) +
                  core::fmtE(ccb.GridStdDev, 12, 4));
    // Streamlines carry the same statistics in their label lines.
    if (ps.VectorDisplayMode == 2) {
        STRMLN(u, v, nx, ny);
        return;
    }
    // 4. The reference speed.
    double reference = std::sqrt(largest);
    if (cint > 1.0E-12f && double(cint) > 0.5 * reference) reference = cint;
    if (std::fabs(reference) < 1.0E-25) return;
    const double scale = 1.0 / (2.0 * reference);
    // 6. Barbs only for a reference speed a barb can show.
    const bool barbs = ps.VectorDisplayMode != 0 && reference > 3.0 && reference < 342.49;
    // The hemisphere of every point of a time section is that of its point.
    const bool timeSection = planview::timeSectionMode() > 1;
    const bool timeSouth = mapsState().sectionAndDisplayState.TimeSectionPoint[0] < 0.0f;
    // 5. Five passes, the fastest winds first.
    const SectionFrameCut cut(u, v, nx, ny);
    long drawn = 0;
    for (int p = 1; p <= 5; ++p) {
        const double t = (1.0 - 0.2 * p) * reference;
        const double t2 = t * t;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const size_t k = size_t(j) * size_t(nx) + size_t(i);
                if (!(u[k] <= 1.0E25f && v[k] <= 1.0E25f) || !std::isfinite(u[k]) || !std::isfinite(v[k]))
                    continue;
                const double s2 = double(u[k]) * u[k] + double(v[k]) * v[k];
                if (s2 < t2) continue;
                if (s2 >= low && s2 <= high) {
                    const bool south = timeSection ? timeSouth : hemisphereBit(v[k]);
                    const planview::SymbolLine s =
                        barbs ? planview::windBarb(float(i), float(j), u[k], v[k], south)
                              : planview::windArrow(float(i), float(j), u[k], v[k], scale, largest, south);
                    graphics::openTextBox("(wind)");
                    drawSymbol(s, xb, yb, nx, ny, cut);
                    graphics::closeTextBox();
                    ++drawn;
                }
                u[k] = 9.9E31f;
            }
        }
    }
    core::logLine(std::string(" ARROWX: ") + (barbs ? "BARBS" : "ARROWS") + core::fmtI(drawn, 8) +
                  " REFERENCE SPEED" + core::fmtE(reference, 12, 4));
}

}  // namespace kest
