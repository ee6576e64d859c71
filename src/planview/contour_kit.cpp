// The contouring kit: band regions by marching squares, lines from the
// tracer's cell walk, the gradient and the hatching, painted on the surface.
#include "planview/contour_kit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "planview/contour_tracer.h"

namespace kest::planview {

namespace {

// The crossing of the level on the side from value a at point (xa, ya) to
// value b at (xb, yb).
void crossing(double a, double b, double level, double xa, double ya, double xb, double yb, GridPath& out) {
    const double t = (level - a) / (b - a);
    out.x.push_back(xa + t * (xb - xa));
    out.y.push_back(ya + t * (yb - ya));
}

// The lowest and highest corner of every cell; lo is +inf for a cell with a
// missing corner.
struct CellRange {
    std::vector<float> lo, hi;
    int cx = 0, cy = 0;
    explicit CellRange(const KitGrid& g) : cx(g.nx - 1), cy(g.ny - 1) {
        lo.assign(size_t(cx) * size_t(cy), std::numeric_limits<float>::infinity());
        hi.assign(lo.size(), -std::numeric_limits<float>::infinity());
        for (int j = 1; j <= cy; ++j) {
            const float* a = g.values + size_t(j - 1) * size_t(g.nx);
            const float* b = a + g.nx;
            float* l = lo.data() + size_t(j - 1) * size_t(cx);
            float* h = hi.data() + size_t(j - 1) * size_t(cx);
            for (int i = 0; i < cx; ++i) {
                const float v1 = a[i], v2 = a[i + 1], v3 = b[i], v4 = b[i + 1];
                const float mx = std::max(std::max(v1, v2), std::max(v3, v4));
                if (mx >= kKitMissing) continue;
                l[i] = std::min(std::min(v1, v2), std::min(v3, v4));
                h[i] = mx;
            }
        }
    }
};

void setPolygon(const GridPath& gp, const GridPlacement& p, std::vector<double>& x, std::vector<double>& y) {
    x.resize(gp.x.size());
    y.resize(gp.y.size());
    for (size_t k = 0; k < gp.x.size(); ++k) {
        x[k] = p.x(gp.x[k]);
        y[k] = p.y(gp.y[k]);
    }
}

// The pixel rows and columns whose centres lie inside the grid's placement,
// with the grid coordinates of pixel centres along each.
struct PixelFrame {
    int px0 = 0, px1 = -1, py0 = 0, py1 = -1;
    double gi0 = 0, dgi = 0, gj0 = 0, dgj = 0;  // grid coordinates of pixel (0, 0) and per pixel
};

PixelFrame pixelFrame(const DrawSurface& s, const KitGrid& g, const GridPlacement& p) {
    PixelFrame f;
    double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    s.pixelsToUnits(0.0, 0.0, ux0, uy0);
    s.pixelsToUnits(1.0, 1.0, ux1, uy1);
    if (p.dx == 0.0 || p.dy == 0.0) return f;
    f.gi0 = 1.0 + (ux0 - p.x0) / p.dx;
    f.dgi = (ux1 - ux0) / p.dx;
    f.gj0 = 1.0 + (uy0 - p.y0) / p.dy;
    f.dgj = (uy1 - uy0) / p.dy;
    if (f.dgi == 0.0 || f.dgj == 0.0) return f;
    // Pixels whose grid coordinate lies in 1..n.
    auto range = [](double g0, double dg, int n, int limit, int& a, int& b) {
        double t1 = (1.0 - g0) / dg, t2 = (double(n) - g0) / dg;
        if (t1 > t2) std::swap(t1, t2);
        a = std::max(0, int(std::ceil(t1)));
        b = std::min(limit - 1, int(std::floor(t2)));
    };
    range(f.gi0, f.dgi, g.nx, s.width(), f.px0, f.px1);
    range(f.gj0, f.dgj, g.ny, s.height(), f.py0, f.py1);
    return f;
}

// Paints the runs of one pixel row: colourOf(px, c) gives the colour of a
// pixel, or false to leave it. A run is filled from the centre of its first
// pixel to the centre of its last, both included.
template <class ColourOf>
void paintRow(DrawSurface& s, int py, int px0, int px1, ColourOf colourOf) {
    int start = -1;
    Colour run = 0;
    auto flush = [&](int end) {
        if (start < 0) return;
        double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
        s.pixelsToUnits(double(start), double(py), ux0, uy0);
        s.pixelsToUnits(double(end), double(py), ux1, uy1);
        s.fillRect(ux0, uy0, ux1, uy1, run);
        start = -1;
    };
    for (int px = px0; px <= px1; ++px) {
        Colour c = 0;
        if (!colourOf(px, c)) {
            flush(px - 1);
            continue;
        }
        if (start >= 0 && c != run) flush(px - 1);
        if (start < 0) {
            start = px;
            run = c;
        }
    }
    flush(px1);
}

}  // namespace

void cellRegionAtOrAbove(const KitGrid& g, int i, int j, double level, std::vector<GridPath>& out) {
    // Corners counterclockwise from the lower left.
    const double cxs[4] = {double(i), double(i + 1), double(i + 1), double(i)};
    const double cys[4] = {double(j), double(j), double(j + 1), double(j + 1)};
    const double v[4] = {g.at(i, j), g.at(i + 1, j), g.at(i + 1, j + 1), g.at(i, j + 1)};
    bool up[4];
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        up[k] = v[k] >= level;
        count += up[k];
    }
    if (count == 0) return;
    const bool saddle = count == 2 && up[0] == up[2];
    if (saddle) {
        const double centre = 0.25 * (v[0] + v[1] + v[2] + v[3]);
        if (centre < level) {
            // The two upper corners apart: a triangle at each.
            for (int k = 0; k < 4; ++k) {
                if (!up[k]) continue;
                const int prev = (k + 3) % 4, next = (k + 1) % 4;
                GridPath t;
                crossing(v[prev], v[k], level, cxs[prev], cys[prev], cxs[k], cys[k], t);
                t.x.push_back(cxs[k]);
                t.y.push_back(cys[k]);
                crossing(v[k], v[next], level, cxs[k], cys[k], cxs[next], cys[next], t);
                out.push_back(std::move(t));
            }
            return;
        }
    }
    GridPath poly;
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        if (up[k]) {
            poly.x.push_back(cxs[k]);
            poly.y.push_back(cys[k]);
        }
        if (up[k] != up[next]) crossing(v[k], v[next], level, cxs[k], cys[k], cxs[next], cys[next], poly);
    }
    out.push_back(std::move(poly));
}

void levelLines(const KitGrid& g, double level, const LineSink& sink) {
    if (g.nx < 2 || g.ny < 2) return;
    int missing = 0;
    for (size_t k = 0; k < size_t(g.nx) * size_t(g.ny); ++k)
        if (!(g.values[k] < kKitMissing)) ++missing;
    GridPath piece;
    auto cellOf = [&](double mx, double my, int& i, int& j) {
        i = std::clamp(int(std::floor(mx)), 1, g.nx - 1);
        j = std::clamp(int(std::floor(my)), 1, g.ny - 1);
    };
    traceContourLevel(g.values, g.nx, g.ny, level, 0.0, missing, [&](TracedLine& line) {
        piece.x.clear();
        piece.y.clear();
        const size_t n = line.x.size();
        for (size_t k = 0; k < n; ++k) {
            if (k > 0) {
                // The segment lies in the cell that holds its midpoint.
                int i = 0, j = 0;
                cellOf(0.5 * (double(line.x[k - 1]) + line.x[k]), 0.5 * (double(line.y[k - 1]) + line.y[k]),
                       i, j);
                if (!g.cellValid(i, j)) {
                    if (piece.x.size() >= 2) sink(piece);
                    piece.x.clear();
                    piece.y.clear();
                }
            }
            piece.x.push_back(line.x[k]);
            piece.y.push_back(line.y[k]);
        }
        if (piece.x.size() >= 2) sink(piece);
    });
}

bool bilinearValue(const KitGrid& g, double gi, double gj, double& value) {
    if (!(gi >= 1.0 && gi <= double(g.nx) && gj >= 1.0 && gj <= double(g.ny)) || g.nx < 2 || g.ny < 2)
        return false;
    const int i = std::min(int(gi), g.nx - 1), j = std::min(int(gj), g.ny - 1);
    if (!g.cellValid(i, j)) return false;
    const double fx = gi - i, fy = gj - j;
    const double a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i, j + 1), d = g.at(i + 1, j + 1);
    value = (1.0 - fy) * ((1.0 - fx) * a + fx * b) + fy * ((1.0 - fx) * c + fx * d);
    return true;
}

Colour blend(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return int(std::floor(x + t * (y - x) + 0.5)); };
    return platform::rgbColour(ch(platform::colourRed(a), platform::colourRed(b)),
                               ch(platform::colourGreen(a), platform::colourGreen(b)),
                               ch(platform::colourBlue(a), platform::colourBlue(b)));
}

void paintBands(DrawSurface& s, const KitGrid& g, const GridPlacement& p, const std::vector<double>& levels,
                const std::vector<Colour>& colours, double floor) {
    if (levels.empty() || colours.empty()) return;
    s.flush();
    s.setAntialiasing(false);
    // Cells smaller than two pixels: the polygons would be smaller than the
    // pixels they fill, so each pixel takes the band of its value instead
    // (the same bands, without a polygon per cell).
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    s.unitsToPixels(p.x0, p.y0, cx0, cy0);
    s.unitsToPixels(p.x0 + p.dx, p.y0 + p.dy, cx1, cy1);
    // The band of a value: the colour index, kNone below the floor.
    constexpr size_t kNone = size_t(-1);
    const auto bandOf = [&](double v) {
        if (v < floor) return kNone;
        const size_t band = size_t(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin());
        return std::min(std::max(band, size_t(1)), colours.size()) - 1;
    };
    if (std::min(std::fabs(cx1 - cx0), std::fabs(cy1 - cy0)) < 2.0) {
        const PixelFrame f = pixelFrame(s, g, p);
        for (int py = f.py0; py <= f.py1; ++py) {
            const double gj = f.gj0 + f.dgj * py;
            paintRow(s, py, f.px0, f.px1, [&](int px, Colour& c) {
                double v = 0.0;
                if (!bilinearValue(g, f.gi0 + f.dgi * px, gj, v)) return false;
                const size_t band = bandOf(v);
                if (band == kNone) return false;
                c = colours[band];
                return true;
            });
        }
        s.setAntialiasing(true);
        return;
    }
    // Along each row of cells: each run of cells whose lowest corners lie in
    // one band is one rectangle of that band; then, in every cell that
    // levels cross, the part at or above each of them in that level's
    // colour. Each band is painted about once and the bands meet without a
    // gap.
    const CellRange r(g);
    std::vector<GridPath> pieces;
    std::vector<double> x, y;
    std::vector<int> crossed;
    // Rectangles are filled as polygons, so that they take the same pixels
    // along their edges as the pieces of the crossed cells beside them.
    auto rect = [&](double i0, double j0, double i1, double j1, Colour c) {
        const double rx[4] = {p.x(i0), p.x(i1), p.x(i1), p.x(i0)};
        const double ry[4] = {p.y(j0), p.y(j0), p.y(j1), p.y(j1)};
        s.setColour(c);
        s.fillPolygon(rx, ry, 4);
    };
    // The part of cell (i, j) at or above the level, in the colour.
    auto regionInColour = [&](int i, int j, double level, Colour c) {
        pieces.clear();
        cellRegionAtOrAbove(g, i, j, level, pieces);
        s.setColour(c);
        for (const GridPath& piece : pieces) {
            setPolygon(piece, p, x, y);
            s.fillPolygon(x.data(), y.data(), int(x.size()));
        }
    };
    for (int j = 1; j <= r.cy; ++j) {
        const float* lo = r.lo.data() + size_t(j - 1) * size_t(r.cx);
        const float* hi = r.hi.data() + size_t(j - 1) * size_t(r.cx);
        int runStart = 0;
        size_t runBand = 0;
        crossed.clear();
        auto flush = [&](int endCell) {
            if (runStart == 0) return;
            if (runBand != kNone) rect(runStart, j, endCell + 1, j + 1, colours[runBand]);
            runStart = 0;
        };
        for (int i = 1; i <= r.cx; ++i) {
            const double l = lo[i - 1];
            if (l == std::numeric_limits<double>::infinity()) {  // a cell with a missing corner
                flush(i - 1);
                continue;
            }
            const size_t bl = bandOf(l);
            if (bandOf(hi[i - 1]) != bl) crossed.push_back(i);
            if (runStart != 0 && runBand != bl) flush(i - 1);
            if (runStart == 0) {
                runStart = i;
                runBand = bl;
            }
        }
        flush(r.cx);
        for (int i : crossed) {
            size_t bl = bandOf(lo[i - 1]);
            const size_t bh = bandOf(hi[i - 1]);
            // A cell rising from below the floor: its part at or above the
            // floor in the floor's band first.
            if (bl == kNone) {
                bl = bandOf(floor);
                regionInColour(i, j, floor, colours[bl]);
            }
            for (size_t k = bl + 1; k <= bh; ++k) regionInColour(i, j, levels[k], colours[k]);
        }
    }
    s.setAntialiasing(true);
}

void paintLevelLines(DrawSurface& s, const KitGrid& g, const GridPlacement& p, double level, Colour colour,
                     LineStyle style) {
    s.setColour(colour);
    s.setLineStyle(style);
    std::vector<double> x, y;
    levelLines(g, level, [&](const GridPath& line) {
        setPolygon(line, p, x, y);
        s.polyline(x.data(), y.data(), int(x.size()));
    });
}

void paintGradient(DrawSurface& s, const KitGrid& g, const GridPlacement& p, double lower, double upper,
                   Colour start, Colour end) {
    const PixelFrame f = pixelFrame(s, g, p);
    const double span = upper - lower;
    s.flush();
    s.setAntialiasing(false);
    for (int py = f.py0; py <= f.py1; ++py) {
        const double gj = f.gj0 + f.dgj * py;
        paintRow(s, py, f.px0, f.px1, [&](int px, Colour& c) {
            double v = 0.0;
            if (!bilinearValue(g, f.gi0 + f.dgi * px, gj, v)) return false;
            c = blend(start, end, span > 0.0 ? (v - lower) / span : 0.0);
            return true;
        });
    }
    s.setAntialiasing(true);
}

int hatchSpacingPixels(int density) {
    static const int kSpacing[5] = {16, 12, 9, 6, 4};
    return kSpacing[std::clamp(density, 1, 5) - 1];
}

bool onHatchLine(const HatchStyle& h, int px, int py) {
    const int d = hatchSpacingPixels(h.density);
    // Angles are counted anticlockwise from east, and py counts up from the
    // bottom of the surface: 45 degrees rises to the right ("/"), 135
    // degrees falls to the right ("\").
    auto line = [&](int angle) {
        switch (angle) {
            case 1:  // 45 degrees
                return ((px - py) % d + d) % d == 0;
            case 2:  // 135 degrees
                return (px + py) % d == 0;
            case 3:  // horizontal
                return py % d == 0;
            default:  // vertical
                return px % d == 0;
        }
    };
    const int a = std::clamp(h.angle, 1, 4);
    switch (h.style) {
        case 4:
            return true;
        case 1:
        case 3:
            return line(a);
        case 2: {
            // The crossing lines stand at right angles to the first.
            static const int kPerpendicular[5] = {0, 2, 1, 4, 3};
            return line(a) || line(kPerpendicular[a]);
        }
        default:
            return false;
    }
}

void paintHatching(DrawSurface& s, const KitGrid& g, const GridPlacement& p,
                   const std::vector<double>& levels, const std::vector<HatchStyle>& styles, Colour colour) {
    if (levels.empty() || styles.empty()) return;
    const PixelFrame f = pixelFrame(s, g, p);
    s.flush();
    s.setAntialiasing(false);
    for (int py = f.py0; py <= f.py1; ++py) {
        const double gj = f.gj0 + f.dgj * py;
        paintRow(s, py, f.px0, f.px1, [&](int px, Colour& c) {
            double v = 0.0;
            if (!bilinearValue(g, f.gi0 + f.dgi * px, gj, v)) return false;
            // The band: the number of levels at or below the value, at least 1.
            const size_t band = size_t(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin());
            const HatchStyle& h = styles[std::min(std::max(band, size_t(1)), styles.size()) - 1];
            c = colour;
            return onHatchLine(h, px, py);
        });
    }
    s.setAntialiasing(true);
    // Outlines: the band edges.
    bool outline = false;
    for (const HatchStyle& h : styles) outline = outline || h.style == 0 || h.style == 3;
    if (outline)
        for (size_t k = 0; k < levels.size() && k < styles.size(); ++k)
            if (styles[k].style == 0 || styles[k].style == 3 ||
                (k > 0 && (styles[k - 1].style == 0 || styles[k - 1].style == 3)))
                paintLevelLines(s, g, p, levels[k], colour, LineStyle::Solid);
}

}  // namespace kest::planview
