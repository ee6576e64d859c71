// Point sampling and profile quantities of the BUFKIT export.
#include "export/point_sampling.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/grid_edge.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/field_request.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "maps/grid_seam.h"
#include "maps/grid_to_plot.h"
#include "maps/projections.h"
#include "maps/wind_turn.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/parcel_engine.h"
#include "thermo/thermo_functions.h"

namespace kest::exports {
namespace {

constexpr double kDegToRad = 0.017453292;
constexpr float kMissing = kBufkitMissing;

// Counts as missing any value that is not finite, any magnitude of 1.0e30 or more (such as the
// 9.9e31 that bilinear returns), and anything within 0.1 of kMissing; NaN fails the comparison and
// so counts as missing too.
bool missing(float v) { return !(std::fabs(v) < 1.0e30f) || std::fabs(v - kMissing) < 0.1f; }

// Non-finite input gives 0. The clamp keeps the int32 conversion defined for huge values, and
// trunc rounds toward zero: 12.7 gives 12 and -0.5 gives 0.
int32_t toIndex(float v) {
    if (!std::isfinite(v)) return 0;
    return int32_t(std::trunc(std::clamp(v, -1.0e6f, 1.0e6f)));
}

}  // namespace

// The sine of the true latitude, for example 1 at 90 and about 0.5 at 30.
float coneFactor(float trueLatitude) { return float(std::sin(double(trueLatitude) * kDegToRad)); }

float gridToEarthTurn(const MapProjection& mp, float longitude) {
    return maps::gridToEarthTurn(mp.ProjectionCode, mp.ORIENT, mp.TRULAT, mp.XMESHL, longitude);
}

void earthRelativeWind(float u, float v, float turnDegrees, float& ue, float& ve) {
    maps::turnWind(u, v, turnDegrees, ue, ve);
}

// Missing when either input is missing. Otherwise 100 times the ratio of the lambda at the dew
// point to the lambda at the temperature. The ratio is capped at 100, so equal values or a dew
// point above the temperature give exactly 100.
float relativeHumidity(float t, float td) {
    if (missing(t) || missing(td)) return kMissing;
    auto es = [](double tc) {
        const double k = tc + 273.16;
        return std::exp(26.66082 - 0.0091379024 * k - 6106.396 / k);
    };
    return float(std::min(100.0, 100.0 * es(td) / es(t)));
}

// cloudFraction is always 0. Wet bulb, virtual temperature and equivalent theta are filled only
// when t, td and p are all present, and vertical motion and winds only when their own inputs are
// present; any other member keeps the struct's default.
BufkitProfileLevel levelQuantities(float p, float z, float t, float td, float omega, float u, float v,
                                   float turnDegrees, int32_t intervalMinutes) {
    BufkitProfileLevel l;
    l.pressure = p;
    l.height = z;
    l.temperature = t;
    l.dewPoint = td;
    l.cloudFraction = 0.0f;
    const bool moist = !missing(t) && !missing(td) && !missing(p);
    if (moist) {
        float rh = relativeHumidity(t, td);
        float tw = 0.0f;
        CWBT(&p, &t, &rh, 1, 1, 1, &tw);
        // The CWBT result is kept only when it is finite and above zero; otherwise the wet bulb is
        // missing.
        l.wetBulb = std::isfinite(tw) && tw > 0.0f ? TMKC(tw) : kMissing;
        l.virtualTemperature = TMKC(TVRK(t, td, p));
        float tc = t, lclP = kMissing, lclT = kMissing, lclZ = kMissing;
        DRYLIFT(p, tc, td, t > 0.0f ? 1 : -1, lclP, lclT, lclZ);
        // Equivalent theta needs both the LCL pressure and the LCL temperature from DRYLIFT.
        if (!missing(lclP) && !missing(lclT)) l.equivalentTheta = THTA(WETLIFT(lclP, lclT, 100.0f), 100.0f);
    }
    // Omega is scaled by the minutes between hours, so an interval of 180 multiplies it by 180.
    if (!missing(omega)) l.verticalMotion = omega * float(intervalMinutes);
    if (!missing(u) && !missing(v)) {
        // The first log line gives the direction in grid coordinates, before the turn, so the two
        // log lines show how much turnWind moved it.
        core::logLine("BUFKIT: MAP COORD DIR = " + core::fmtF(std::atan2(u, v) * 57.29578 + 180.0, 10, 2));
        earthRelativeWind(u, v, turnDegrees, l.u, l.v);
        // Adding 180 to atan2(u, v) turns the direction the wind blows toward into the direction
        // it comes from. For u = 0 and v = -5 this gives 180 + 180 = 360.
        l.direction = float(std::atan2(double(l.u), double(l.v)) * 57.29578 + 180.0);
        // The speed is the vector length times 1.9425; u = 3 and v = 4 give 5 × 1.9425 = 9.7125.
        l.speed = float(std::sqrt(double(l.u) * l.u + double(l.v) * l.v) * 1.9425);
        core::logLine("BUFKIT: EARTH COORD DIR = " + core::fmtF(l.direction, 10, 2));
    }
    return l;
}

// ---------------------------------------------------------------------------
// The retrieval window of the point.

struct PointWindow::Saved {
    // Every piece of shared state that narrow and sampleHour overwrite, including the current
    // level code, so that restore can put all of it back.
    PlotState plot;
    MapProjection projection;
    GridGeometry geometry;
    PlotSubsetWindow subset;
    GridWindow planWindow;
    RetrievalWindow retrieval;
    Word level;
};

// Snapshots the shared state when the window is built; the destructor restores it, so any return
// from the sampling code leaves the display settings as they were.
PointWindow::PointWindow() {
    saved_ = new Saved{graphicsState().plotState,
                       mapsState().mapProjection,
                       mapsState().gridGeometry,
                       mapsState().plotSubsetWindow,
                       mapsState().planWindow,
                       griddataState().retrievalWindow,
                       griddataState().fieldSelection.CurrentLevelCode};
}

PointWindow::~PointWindow() {
    restore();
    delete saved_;
}

void PointWindow::restore() {
    // A null snapshot means there is nothing to restore.
    if (!saved_) return;
    graphicsState().plotState = saved_->plot;
    mapsState().mapProjection = saved_->projection;
    mapsState().gridGeometry = saved_->geometry;
    mapsState().plotSubsetWindow = saved_->subset;
    mapsState().planWindow = saved_->planWindow;
    griddataState().retrievalWindow = saved_->retrieval;
    griddataState().fieldSelection.CurrentLevelCode = saved_->level;
}

void fullGridPosition(float latitude, float longitude, float& column, float& row) {
    const MapProjection& mp = mapsState().mapProjection;
    float lon = longitude;
    ADJLON(lon, lon);
    column = row = 0.0f;
    W3FB04(latitude, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode,
           column, row);
    column += mp.workPoleI;
    row += mp.workPoleJ;
}

namespace {
// The last column a point may be read at: a global grid that does not repeat
// its first column holds it once more after its last.
int32_t lastReadableColumn() {
    return int32_t(griddataState().currentGridFile.IXEST) + maps::closingColumns();
}
}  // namespace

// Accepts a point out to lastReadableColumn, so a point between the last column and the repeated
// first column of a global grid is on the grid.
bool onWholeGrid(float latitude, float longitude) {
    const auto& cf = griddataState().currentGridFile;
    float x = 0.0f, y = 0.0f;
    fullGridPosition(latitude, longitude, x, y);
    return core::placeOnGrid(x, y, float(cf.IXWST), float(lastReadableColumn()), float(cf.IYSTH),
                             float(cf.IYNTH));
}

// Checks the typed column and row against IXEST without the closing columns. It then converts back
// to latitude and longitude through the inverse projection, after readColumnOf and with the pole
// offset removed.
bool gridPositionPlace(int column, int row, float& latitude, float& longitude) {
    const auto& cf = griddataState().currentGridFile;
    const MapProjection& mp = mapsState().mapProjection;
    float x = float(column), y = float(row);
    if (!core::placeOnGrid(x, y, float(cf.IXWST), float(cf.IXEST), float(cf.IYSTH), float(cf.IYNTH)))
        return false;
    W3FB05(maps::readColumnOf(x) - mp.workPoleI, y - mp.workPoleJ, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1,
           mp.workTrulat, mp.ProjectionCode, latitude, longitude);
    return true;
}

bool PointWindow::narrow(float latitude, float longitude, const char* logPrefix) {
    const auto& cf = griddataState().currentGridFile;
    auto& mp = mapsState().mapProjection;
    auto& ps = graphicsState().plotState;
    float x = 0.0f, y = 0.0f;
    fullGridPosition(latitude, longitude, x, y);
    // An 8×8 box around the truncated position, clamped to the grid: x = 50.6 gives columns
    // 47..54.
    const int32_t west = std::max<int32_t>(toIndex(x) - 3, cf.IXWST);
    const int32_t lastColumn = lastReadableColumn();
    const int32_t east = std::min<int32_t>(toIndex(x) + 4, lastColumn);
    const int32_t south = std::max<int32_t>(toIndex(y) - 3, cf.IYSTH);
    const int32_t north = std::min<int32_t>(toIndex(y) + 4, cf.IYNTH);

    // The thinning step of the display's sub-area: the smallest power of two
    // for which the window holds no more points than a quarter of the
    // window's pixels.
    const int64_t maxPoints = int64_t(std::max(graphicsState().windowGeometry.width, 0) / 2) *
                              int64_t(std::max(graphicsState().windowGeometry.height, 0) / 2);
    // Doubles the step until the thinned box holds no more points than maxPoints, but stops at 8
    // even when the box is still too large. An 800×600 window gives 400 × 300 = 120000, so an 8×8
    // box stays at step 1.
    int32_t s = 1, i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    for (;;) {
        const griddata::IndexWindow w = griddata::stepAlignedWindow(west, east, south, north, s, cf.IXWST,
                                                                    lastColumn, cf.IYSTH, cf.IYNTH);
        i1 = w.i1, i2 = w.i2, j1 = w.j1, j2 = w.j2;
        const int64_t points = int64_t((i2 - i1) / s + 1) * int64_t((j2 - j1) / s + 1);
        if (points <= maxPoints || s >= 8) break;
        s *= 2;
    }
    // A window one column or one row wide cannot be interpolated across, so the state is put back
    // at once and the caller is told the window is empty.
    if (!(i1 < i2 && j1 < j2)) {
        restore();
        return false;
    }
    nx_ = (i2 - i1) / s + 1;
    ny_ = (j2 - j1) / s + 1;
    auto& gg = mapsState().gridGeometry;
    // Thinned indices: the full-grid index i maps to (i - 1) / s + 1, so with s = 2, columns
    // 47..54 become 24..27.
    gg = GridGeometry{int16_t(nx_),
                      int16_t(ny_),
                      (i1 - 1) / s + 1,
                      (i2 - 1) / s + 1,
                      (j1 - 1) / s + 1,
                      (j2 - 1) / s + 1,
                      s};
    mp.XMESHL = float(s) * mp.workXmeshl;
    mp.nx16 = int16_t((mp.nx - 1) / s + 1);
    mp.ny16 = int16_t((mp.ny - 1) / s + 1);
    // The pole is rescaled like the indices only when both pole coordinates are away from zero;
    // otherwise it is copied unchanged.
    if (std::fabs(mp.workPoleI) > 0.001f && std::fabs(mp.workPoleJ) > 0.001f) {
        mp.poleI = (mp.workPoleI - 1.0f) / float(s) + 1.0f;
        mp.poleJ = (mp.workPoleJ - 1.0f) / float(s) + 1.0f;
    } else {
        mp.poleI = mp.workPoleI;
        mp.poleJ = mp.workPoleJ;
    }
    griddataState().retrievalWindow = RetrievalWindow{i1, i2, j1, j2, s};
    ps.IXWST = int16_t(gg.firstColumn);
    ps.IXEST = int16_t(gg.lastColumn);
    ps.IYSTH = int16_t(gg.firstRow);
    ps.IYNTH = int16_t(gg.lastRow);
    ps.ThinningStep = 0;
    core::logLine(std::string(logPrefix) + ": VALID DATA POINTS...");
    core::logLine(" IXWST,IXEST,IYSTH,IYNTH,ISBSKP,RSCRN=" + core::fmtI(ps.IXWST, 5) +
                  core::fmtI(ps.IXEST, 5) + core::fmtI(ps.IYSTH, 5) + core::fmtI(ps.IYNTH, 5) +
                  core::fmtI(s, 5) + core::fmtF(double(nx_) * ny_, 7, 1));
    core::logLine(std::string(logPrefix) + ": IXWST,IXEST,IYSTH,IYNTH " + core::fmtI(ps.IXWST, 6) +
                  core::fmtI(ps.IXEST, 6) + core::fmtI(ps.IYSTH, 6) + core::fmtI(ps.IYNTH, 6));
    return true;
}

// Full-grid position, then thinned index, then 1-based position inside the window. For s = 2, x =
// 51 gives 26, and with firstColumn 24 the result is column 3.
bool PointWindow::position(float latitude, float longitude, float& column, float& row) const {
    const auto& gg = mapsState().gridGeometry;
    float x = 0.0f, y = 0.0f;
    fullGridPosition(latitude, longitude, x, y);
    const float s = float(std::max(gg.step, 1));
    x = (x - 1.0f) / s + 1.0f;
    y = (y - 1.0f) / s + 1.0f;
    // Every side by its sign: a position below the first column or row is off.
    if (!core::placeOnGrid(x, y, float(gg.firstColumn), float(gg.lastColumn), float(gg.firstRow),
                           float(gg.lastRow)))
        return false;
    column = x - float(gg.firstColumn) + 1.0f;
    row = y - float(gg.firstRow) + 1.0f;
    return true;
}

// ---------------------------------------------------------------------------
// One hour.

namespace {

enum class Conversion { None, KelvinToCelsius, Times10 };

// One surface field of the record. notFound is what is written when no level yields the field.
struct SurfaceRow {
    BufkitSurfaceValue value;
    const char* code;
    Conversion conversion;
    float notFound;
    // Rows without this flag are tried only at " SFC".
    bool nearSurfaceLevels;  // tried at " SFC", "  2M", " 10M"
};

// clang-format off
constexpr SurfaceRow kSurfaceRows[] = {
    {kPMSL, "PMSL", Conversion::None, kMissing, false},
    {kPRES, "PRES", Conversion::None, kMissing, false},
    {kSKTC, "TSOL", Conversion::KelvinToCelsius, kMissing, false},
    {kSNFL, "SNDP", Conversion::Times10, kMissing, false},
    {kWTNS, "MSOL", Conversion::None, kMissing, false},
    {kP01M, "TPC1", Conversion::Times10, kMissing, false},
    {kC01M, "CPC1", Conversion::Times10, kMissing, false},
    {kLCLD, "LCLD", Conversion::None, kMissing, false},
    {kMCLD, "MCLD", Conversion::None, kMissing, false},
    {kHCLD, "HCLD", Conversion::None, kMissing, false},
    {kSNRA, "SNOL", Conversion::None, kMissing, false},
    {kR01M, "SNOM", Conversion::Times10, kMissing, false},
    {kBFGR, "BFGR", Conversion::None, kMissing, false},
    {kWXTS, "CSNO", Conversion::None, 0.0f, false},
    {kWXTP, "CPEL", Conversion::None, 0.0f, false},
    {kWXTZ, "CZRN", Conversion::None, 0.0f, false},
    {kWXTR, "CRAN", Conversion::None, 0.0f, false},
    {kUSTM, "USTM", Conversion::None, kMissing, false},
    {kVSTM, "VSTM", Conversion::None, kMissing, false},
    {kHLCY, "HLCY", Conversion::None, kMissing, false},
    {kSLLH, "SLLH", Conversion::None, kMissing, false},
    {kVSBK, "VSBK", Conversion::None, kMissing, false},
    {kUWND, "UGRD", Conversion::None, kMissing, true},
    {kVWND, "VGRD", Conversion::None, kMissing, true},
    {kT2MS, "TEMP", Conversion::None, kMissing, true},
    {kTD2M, "DWPT", Conversion::None, kMissing, true},
    {kQ2MS, "SPFH", Conversion::None, kMissing, true},
};
// clang-format on

class Sampler {
  public:
    // The work grid holds four times nx × ny values, which is the span GRDGET receives.
    Sampler(int32_t nx, int32_t ny, float column, float row)
        : nx_(nx), ny_(ny), column_(column), row_(row), work_(size_t(4) * size_t(nx) * size_t(ny), 0.0f) {}

    // The field of code at the current level interpolated at the point;
    // nothing when the request finds nothing. A field or level the file
    // does not hold is written as missing: it is no error, and the request
    // says nothing of it on the message rows.
    bool fetch(const char* code, float& value) {
        // The status goes in as kQuietRequest so that a field that is not found writes nothing to
        // the message rows.
        int32_t status = kQuietRequest;
        GRDGET(Word(code), std::span<float>(work_), nx_, ny_, status);
        if (status != 0) return false;
        value = bilinear(work_.data(), nx_, ny_, column_, row_);
        return true;
    }
    float fetchOr(const char* code, float otherwise) {
        float v = 0.0f;
        return fetch(code, v) ? v : otherwise;
    }

  private:
    int32_t nx_, ny_;
    float column_, row_;
    std::vector<float> work_;
};

}  // namespace

// Any position outside 1..nx by 1..ny gives 9.9e31, which missing treats as missing. Clamping i to
// nx - 1 makes column == nx use the last cell with fx = 1. For column 3.25 and row 2.5 the cell is
// (3, 2) with fx = 0.25 and fy = 0.5. Any corner of 1.0e30 or more also gives 9.9e31.
float bilinear(const float* grid, int32_t nx, int32_t ny, float column, float row) {
    if (!(column >= 1.0f && row >= 1.0f && column <= float(nx) && row <= float(ny))) return 9.9e31f;
    const int32_t i = std::min<int32_t>(int32_t(column), std::max(nx - 1, 1));
    const int32_t j = std::min<int32_t>(int32_t(row), std::max(ny - 1, 1));
    const int32_t i2 = std::min(i + 1, nx), j2 = std::min(j + 1, ny);
    const float fx = column - float(i), fy = row - float(j);
    // The grid is stored row by row with the column varying fastest, and both indices are 1-based.
    auto at = [&](int32_t a, int32_t b) { return grid[size_t(b - 1) * size_t(nx) + size_t(a - 1)]; };
    const float v11 = at(i, j), v21 = at(i2, j), v12 = at(i, j2), v22 = at(i2, j2);
    for (float v : {v11, v21, v12, v22})
        if (!(std::fabs(v) < 1.0e30f)) return 9.9e31f;
    return (1.0f - fy) * ((1.0f - fx) * v11 + fx * v21) + fy * ((1.0f - fx) * v12 + fx * v22);
}

namespace {

float converted(float v, Conversion c) {
    // Missing values pass through unconverted, so a missing value is never multiplied by 10 or run
    // through TMKC.
    if (missing(v)) return v;
    switch (c) {
        case Conversion::KelvinToCelsius:
            return TMKC(v);
        case Conversion::Times10:
            return v * 10.0f;
        default:
            return v;
    }
}

}  // namespace

SampleStatus sampleHour(float latitude, float longitude, const std::vector<Word>& levelCodes,
                        int32_t intervalMinutes, SampledHour& out, int32_t& nx, int32_t& ny) {
    // Restores the display state when sampleHour returns, including the level code changed below
    // and the cleared planWindow.
    PointWindow window;
    if (!window.narrow(latitude, longitude, "BUFKIT")) {
        core::logLine("BUFKIT: (SUBSET) .. POINT IS OFF THE GRID");
        return SampleStatus::EmptyWindow;
    }
    // nx and ny are set before the position check, so the caller has the window's size even when
    // the point falls outside it.
    nx = window.nx();
    ny = window.ny();
    // No point is selected while the hour is sampled (the window puts the
    // selection back).
    mapsState().planWindow = GridWindow();
    float column = 0.0f, row = 0.0f;
    if (!window.position(latitude, longitude, column, row)) {
        core::logLine("BUFKIT: .. POINT IS OFF THE GRID");
        return SampleStatus::OffWindow;
    }
    core::logLine("BUFKIT - XGRDPT,YGRDPT = " + core::fmtF(column, 10, 3) + core::fmtF(row, 10, 3));
    Sampler sampler(nx, ny, column, row);
    auto& level = griddataState().fieldSelection.CurrentLevelCode;

    // Surface fields.
    out.surface = BufkitSurfaceRecord();
    for (const SurfaceRow& r : kSurfaceRows) {
        float v = 0.0f;
        bool found = false;
        // The break leaves after " SFC" for rows without nearSurfaceLevels. Flagged rows go on to
        // "  2M" and then " 10M" until one is found.
        for (const char* l : {" SFC", "  2M", " 10M"}) {
            level = Word(l);
            found = sampler.fetch(r.code, v);
            if (found || !r.nearSurfaceLevels) break;
        }
        // The CSNO, CPEL, CZRN and CRAN rows fall back to 0 rather than missing.
        out.surface[r.value] = found ? converted(v, r.conversion) : r.notFound;
    }

    // The profile.
    const float turn = gridToEarthTurn(mapsState().mapProjection, longitude);
    out.levels.clear();
    for (Word code : levelCodes) {
        level = code;
        float p = 0.0f;
        // The level's pressure comes from its code, not from the file, so it is set even when
        // every fetched field is missing.
        FLPLVL(code, p);
        const float z = sampler.fetchOr("HGHT", kMissing);
        const float t = sampler.fetchOr("TEMP", kMissing);
        const float td = sampler.fetchOr("DWPT", kMissing);
        const float omega = sampler.fetchOr("OMGA", kMissing);
        const float u = sampler.fetchOr("UGRD", kMissing);
        const float v = sampler.fetchOr("VGRD", kMissing);
        out.levels.push_back(levelQuantities(p, z, t, td, omega, u, v, turn, intervalMinutes));
    }
    for (const auto& l : out.levels)
        core::logLine(core::fmtF(l.pressure, 9, 2) + core::fmtF(l.height, 9, 2) +
                      core::fmtF(l.temperature, 9, 2) + core::fmtF(l.dewPoint, 9, 2) +
                      core::fmtF(l.direction, 9, 2) + core::fmtF(l.speed, 9, 2));
    // This second table logs the virtual temperature where the first logs the temperature.
    for (const auto& l : out.levels)
        core::logLine(core::fmtF(l.pressure, 9, 2) + core::fmtF(l.height, 9, 2) +
                      core::fmtF(l.virtualTemperature, 9, 2) + core::fmtF(l.dewPoint, 9, 2) +
                      core::fmtF(l.direction, 9, 2) + core::fmtF(l.speed, 9, 2));
    return SampleStatus::Done;
}

}  // namespace kest::exports
