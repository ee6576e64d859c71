// Streamlines.
#include "planview/streamlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "maps/grid_to_plot.h"
#include "platform/dialogs.h"

namespace kest {

namespace {

constexpr int kStreamRingSize = 5555;
constexpr int kLineBuffer = 100;
constexpr float kStreamMissing = -9999.0f;

StreamlineWorkArea& work() { return planviewState().streamlines; }

// A missing point: -9999 (within 0.1) or the grids' own missing value (and
// anything that is not a number).
bool isMissingValue(float a) { return std::fabs(a - kStreamMissing) < 0.1f || !(a <= 1.0E25f) || std::isinf(a); }

size_t at(int i, int j, int nx) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

bool missingCorner(const float* u, int i, int j, int nx) {
    return isMissingValue(u[at(i, j, nx)]) || isMissingValue(u[at(i + 1, j, nx)]) ||
           isMissingValue(u[at(i, j + 1, nx)]) || isMissingValue(u[at(i + 1, j + 1, nx)]);
}

int roundNearest(double a) { return int(std::lround(a)); }

// --- The ring of recorded points, with its index by cell. ---

int bucketOf(const StreamlineWorkArea& w, float x, float y) {
    const int bx = std::clamp(int(std::floor(x)), 0, w.maxColumn + 1);
    const int by = std::clamp(int(std::floor(y)), 0, w.maxRow + 1);
    return by * (w.maxColumn + 2) + bx;
}

void unlinkEntry(StreamlineWorkArea& w, int k) {
    const int c = w.entryCell[size_t(k)];
    if (c < 0) return;
    const int p = w.entryPrevious[size_t(k)], n = w.entryNext[size_t(k)];
    if (p >= 0)
        w.entryNext[size_t(p)] = n;
    else
        w.cellFirst[size_t(c)] = n;
    if (n >= 0) w.entryPrevious[size_t(n)] = p;
    w.entryCell[size_t(k)] = -1;
}

void writeEntry(StreamlineWorkArea& w, int k, float x, float y) {
    unlinkEntry(w, k);
    w.ringX[size_t(k)] = x;
    w.ringY[size_t(k)] = y;
    const int c = bucketOf(w, x, y);
    w.entryCell[size_t(k)] = c;
    w.entryPrevious[size_t(k)] = -1;
    w.entryNext[size_t(k)] = w.cellFirst[size_t(c)];
    if (w.entryNext[size_t(k)] >= 0) w.entryPrevious[size_t(w.entryNext[size_t(k)])] = k;
    w.cellFirst[size_t(c)] = k;
}

bool isProtected(const StreamlineWorkArea& w, int k) {
    return w.protectedCount > 0 && (k - w.protectedStart + kStreamRingSize) % kStreamRingSize < w.protectedCount;
}

// Whether a recorded point lies less than d from (x, y) in both x and y;
// the current line's protected points are passed over when asked.
bool recordedNear(const StreamlineWorkArea& w, float x, float y, float d, bool skipProtected) {
    const int i0 = std::clamp(int(std::floor(x - d)), 0, w.maxColumn + 1);
    const int i1 = std::clamp(int(std::floor(x + d)), 0, w.maxColumn + 1);
    const int j0 = std::clamp(int(std::floor(y - d)), 0, w.maxRow + 1);
    const int j1 = std::clamp(int(std::floor(y + d)), 0, w.maxRow + 1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (int k = w.cellFirst[size_t(j * (w.maxColumn + 2) + i)]; k >= 0; k = w.entryNext[size_t(k)]) {
                if (std::fabs(x - w.ringX[size_t(k)]) < d && std::fabs(y - w.ringY[size_t(k)]) < d &&
                    !(skipProtected && isProtected(w, k)))
                    return true;
            }
    return false;
}

void startRing(StreamlineWorkArea& w) {
    w.ringX.assign(kStreamRingSize + 1, 0.0f);
    w.ringY.assign(kStreamRingSize + 1, 0.0f);
    w.cellFirst.assign(size_t(w.maxColumn + 2) * size_t(w.maxRow + 2), -1);
    w.entryNext.assign(kStreamRingSize + 1, -1);
    w.entryPrevious.assign(kStreamRingSize + 1, -1);
    w.entryCell.assign(kStreamRingSize + 1, -1);
    writeEntry(w, 1, 0.0f, 0.0f);
    w.ringCount = 1;
    w.writeIndex = 1;
    w.protectedStart = 1;
    w.protectedCount = 0;
}

// --- Drawing. ---

// Draws the polyline buffer: move to the first point, draw to the others.
void drawLine(int nx, int ny) {
    auto& w = work();
    const int n = int(w.lineX.size());
    if (n == 0) return;
    std::array<float, kLineBuffer> x{}, y{};
    for (int k = 0; k < n; ++k) {
        x[size_t(k)] = w.lineX[size_t(k)] - 1.0f;
        y[size_t(k)] = w.lineY[size_t(k)] - 1.0f;
    }
    CTRANS(x.data(), y.data(), n, nx, ny);
    PLOT(x[0], y[0], 3);
    for (int k = 1; k < n; ++k) PLOT(x[size_t(k)], y[size_t(k)], 2);
}

void appendPoint(float x, float y, int nx, int ny) {
    auto& w = work();
    if (int(w.lineX.size()) >= kLineBuffer) {
        drawLine(nx, ny);
        const float lx = w.lineX.back(), ly = w.lineY.back();
        w.lineX.assign(1, lx);
        w.lineY.assign(1, ly);
    }
    w.lineX.push_back(x);
    w.lineY.push_back(y);
}

// Blocks the arrowheads from the cells around (i, j).
void blockArrowBox(int i, int j, std::vector<uint8_t>& arrowFlags, int nx, int ny) {
    const auto& w = work();
    const double s = double(w.SeedSeparation) * double(w.ArrowSpacing);
    const int di = roundNearest(std::clamp(2.0 * s, 0.0, double(nx))),
              dj = roundNearest(std::clamp(s, 0.0, double(ny)));
    for (int jj = std::max(1, j - dj); jj <= std::min(ny, j + dj); ++jj)
        for (int ii = std::max(1, i - di); ii <= std::min(nx, i + di); ++ii) arrowFlags[at(ii, jj, nx)] = 1;
}

// The arrowhead at the position for the current cell, and its box.
void arrowHere(const float* u, const float* v, std::vector<uint8_t>& arrowFlags, int nx, int ny) {
    auto& w = work();
    w.lastArrowSet = true;
    w.lastArrowX = w.x;
    w.lastArrowY = w.y;
    GSTARR(w.cellI, w.cellJ, w.x, w.y, w.stepU, w.stepV, arrowFlags, u, v, nx, ny, 1.0f, 1.0f);
    blockArrowBox(w.cellI, w.cellJ, arrowFlags, nx, ny);
}

// The scaled vector at (x, y), bilinear from the corners of the current
// cell (extrapolated a little when (x, y) lies just outside it).
void vectorAt(const float* u, const float* v, int nx, float x, float y, float& su, float& sv) {
    const auto& w = work();
    const int i = w.cellI, j = w.cellJ;
    const float fx = x - float(i), fy = y - float(j);
    auto bilinear = [&](const float* g) {
        return (1 - fx) * ((1 - fy) * g[at(i, j, nx)] + fy * g[at(i, j + 1, nx)]) +
               fx * ((1 - fy) * g[at(i + 1, j, nx)] + fy * g[at(i + 1, j + 1, nx)]);
    };
    su = bilinear(u);
    sv = bilinear(v);
}

// The step from the position: the vector at the middle of the step (a
// step along the vector at its start alone would spiral outward by about
// pi step lengths a turn in a closed circulation, and never meet its own
// older points).
void interpolate(const float* u, const float* v, int nx, int dir) {
    auto& w = work();
    float su = 0, sv = 0;
    vectorAt(u, v, nx, w.x, w.y, su, sv);
    vectorAt(u, v, nx, w.x + 0.5f * float(dir) * su, w.y + 0.5f * float(dir) * sv, w.stepU, w.stepV);
}

// Traces one line from the centre of seed cell (i, j): forward (dir +1)
// with arrowheads at its start and end, or backward (-1).
void trace(float* u, float* v, std::vector<uint8_t>& seedFlags, std::vector<uint8_t>& arrowFlags, int nx,
           int ny, int i, int j, int dir) {
    auto& w = work();
    w.x = float(i) + 0.5f;
    w.y = float(j) + 0.5f;
    bool stop = false;
    if (dir > 0) {
        // A new line: its own points are protected from the next write on;
        // no cell is current, so that its start is recorded at the first
        // step and later seeds keep their distance from it.
        w.protectedStart = w.writeIndex % kStreamRingSize + 1;
        w.protectedCount = 0;
        w.cellsEntered = 0;
        w.cellI = 0;
        w.cellJ = 0;
    } else {
        // The start was recorded by the forward trace.
        w.cellI = i;
        w.cellJ = j;
    }
    drawLine(nx, ny);
    w.lineX.assign(1, w.x);
    w.lineY.assign(1, w.y);
    if (dir > 0 && arrowFlags[at(i, j, nx)] == 0) {
        const int ci = w.cellI, cj = w.cellJ;
        w.cellI = i;
        w.cellJ = j;
        interpolate(u, v, nx, dir);
        arrowHere(u, v, arrowFlags, nx, ny);
        w.cellI = ci;
        w.cellJ = cj;
    }
    int steps = 0;
    float rx = w.x, ry = w.y;
    for (;;) {
        const int t = int(std::trunc(w.x)), l = int(std::trunc(w.y));
        if (t != w.cellI || l != w.cellJ) {
            GSTCHK(u, v, seedFlags, arrowFlags, nx, ny, stop);
            if (stop) break;
        }
        interpolate(u, v, nx, dir);
        w.x += float(dir) * w.stepU;
        w.y += float(dir) * w.stepV;
        appendPoint(w.x, w.y, nx, ny);
        if (++steps % 35 == 0) {
            if (std::fabs(w.x - rx) < w.StallDistance && std::fabs(w.y - ry) < w.StallDistance) break;
            rx = w.x;
            ry = w.y;
        }
    }
    // The end of a forward trace gets an arrowhead, unless the cell check
    // that stopped it has just set one there.
    if (dir > 0 && !(w.lastArrowSet && w.lastArrowX == w.x && w.lastArrowY == w.y))
        arrowHere(u, v, arrowFlags, nx, ny);
}

}  // namespace

namespace planview {

bool readStreamlineSettings(StreamlineWorkArea& w) {
    const StreamlineWorkArea defaults;
    w.SeedSeparation = defaults.SeedSeparation;
    w.ArrowSpacing = defaults.ArrowSpacing;
    w.LineSeparation = defaults.LineSeparation;
    w.StallDistance = defaults.StallDistance;
    w.StepLength = defaults.StepLength;
    w.ArrowSize = defaults.ArrowSize;
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("USER\\STREAMLN.DAT"), lines)) {
        core::logLine("UNABLE TO OPEN STREAMLN.DAT...USING DEFAULT SETTINGS");
        // The streamlines are drawn all the same: a warning, not an error.
        platform::messageBox(platform::MessageKind::Warning, "Warning",
                             "UNABLE TO OPEN STREAMLN.DAT\nUSING DEFAULT SETTINGS");
        return false;
    }
    // In the file's order.
    float* settings[6] = {&w.SeedSeparation, &w.ArrowSpacing, &w.LineSeparation,
                          &w.StallDistance,  &w.StepLength,   &w.ArrowSize};
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k + 1);
        if (size_t(k) >= lines.size()) {
            core::logLine("STRMLN: STREAMLN.DAT HAS NO LINE " + n + " - DEFAULT " +
                          core::trim(core::fmtF(*settings[k], 8, 2)));
            continue;
        }
        // A blank field is not a number here (it would read as 0).
        const auto value = core::trim(core::columns(lines[size_t(k)], 1, 4)).empty()
                               ? std::nullopt
                               : core::readF(lines[size_t(k)], 1, 4);
        if (!value) {
            core::logLine("STRMLN: STREAMLN.DAT LINE " + n + " IS NOT A NUMBER - DEFAULT " +
                          core::trim(core::fmtF(*settings[k], 8, 2)));
            continue;
        }
        *settings[k] = float(*value);
    }
    return true;
}

}  // namespace planview

void STRMLN(float* u, float* v, int nx, int ny) {
    auto& w = work();
    w.lastArrowSet = false;
    // 1.
    planview::readStreamlineSettings(w);
    if (nx < 2 || ny < 2) return;
    // 2. The scaled vectors and the flag grids.
    w.maxColumn = nx - 1;
    w.maxRow = ny - 1;
    w.lineX.clear();
    w.lineY.clear();
    startRing(w);
    const size_t npts = size_t(nx) * size_t(ny);
    std::vector<uint8_t> seedFlags(npts, 0), arrowFlags(npts, 0);
    for (size_t k = 0; k < npts; ++k) {
        if (isMissingValue(u[k]) || isMissingValue(v[k])) {
            u[k] = kStreamMissing;
            v[k] = kStreamMissing;
            seedFlags[k] = 1;
            arrowFlags[k] = 1;
            continue;
        }
        const double length = std::sqrt(double(u[k]) * u[k] + double(v[k]) * v[k]);
        if (length == 0.0) {
            u[k] = 1.0E-36f;
            v[k] = 0.0f;
            continue;
        }
        const double scale = double(w.StepLength) / length;
        u[k] = float(u[k] * scale);
        v[k] = float(v[k] * scale);
        if (u[k] == 0.0f) u[k] = float(1.0E-36 * scale);
    }
    // 3. The seeds, row by row.
    int lines = 0;
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            if (seedFlags[at(i, j, nx)] != 0) continue;
            if (recordedNear(w, float(i), float(j), w.SeedSeparation, false)) continue;
            if (missingCorner(u, i, j, nx)) continue;
            seedFlags[at(i, j, nx)] = 1;
            ++lines;
            trace(u, v, seedFlags, arrowFlags, nx, ny, i, j, +1);
            trace(u, v, seedFlags, arrowFlags, nx, ny, i, j, -1);
        }
    }
    // 9.
    drawLine(nx, ny);
    w.lineX.clear();
    w.lineY.clear();
    core::logLine(" STRMLN: LINES" + core::fmtI(lines, 6));
}

void GSTCHK(float* u, float* v, std::vector<uint8_t>& seedFlags, std::vector<uint8_t>& arrowFlags, int nx,
            int ny, bool& stop) {
    auto& w = work();
    const int t = int(std::trunc(w.x)), l = int(std::trunc(w.y));
    ++w.cellsEntered;
    stop = false;
    if (t < 1 || t > w.maxColumn || l < 1 || l > w.maxRow || missingCorner(u, t, l, nx)) {
        stop = true;
        arrowHere(u, v, arrowFlags, nx, ny);
        return;
    }
    if (w.cellI >= 1 && arrowFlags[at(w.cellI, w.cellJ, nx)] == 0) arrowHere(u, v, arrowFlags, nx, ny);
    GSTLST(seedFlags, nx, ny, stop);
}

void GSTARR(int i, int j, float x, float y, float stepU, float stepV, std::vector<uint8_t>& arrowFlags,
            const float* u, const float* v, int nx, int ny, float xShift, float yShift) {
    if (stepU == 0.0f && stepV == 0.0f) return;
    arrowFlags[at(i, j, nx)] = 1;
    // The head points along the grid vector at the cell's corner.
    const double theta = std::atan2(double(v[at(i, j, nx)]), double(u[at(i, j, nx)]));
    const double a = work().ArrowSize, r = 0.649519 * a;
    const double arm = 2.6179938;  // 150 degrees
    const double cx = double(x) - xShift, cy = double(y) - yShift;
    const double tx = cx + r * std::cos(theta), ty = cy + r * std::sin(theta);
    float px[3] = {float(tx + a * std::cos(theta - arm)), float(tx), float(tx + a * std::cos(theta + arm))};
    float py[3] = {float(ty + a * std::sin(theta - arm)), float(ty), float(ty + a * std::sin(theta + arm))};
    CTRANS(px, py, 3, nx, ny);
    PLOT(px[0], py[0], 3);
    PLOT(px[1], py[1], 2);
    PLOT(px[2], py[2], 2);
}

void GSTLST(std::vector<uint8_t>& seedFlags, int nx, int, bool& stop) {
    auto& w = work();
    stop = recordedNear(w, w.x, w.y, w.LineSeparation, true);
    if (stop) return;
    w.ringCount = std::min(w.ringCount + 1, kStreamRingSize);
    w.writeIndex = w.writeIndex % kStreamRingSize + 1;
    writeEntry(w, w.writeIndex, w.x, w.y);
    ++w.protectedCount;
    w.cellI = int(std::trunc(w.x));
    w.cellJ = int(std::trunc(w.y));
    seedFlags[at(w.cellI, w.cellJ, nx)] = 1;
    if (w.cellsEntered >= 5) {
        w.protectedStart = w.protectedStart % kStreamRingSize + 1;
        --w.protectedCount;
    }
}

}  // namespace kest
