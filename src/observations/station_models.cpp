/*
 * Converts a station's values to the settings' units, works out the box a station model covers,
 * and draws each new model unless its box meets a model already placed. Before a plot the caller
 * sizes the box with SFMCOF and empties the list with clearPlacedModels. STATIONPLOT then projects
 * each station to the window, tests it with SFMOVR, records it with placeModel and draws it with
 * SFMPLT. The list is indexed by cells as large as the box, so the overlap test reads only the
 * nine cells around the new model; a list that was never cleared has no cells and is scanned
 * whole.
 */
#include "observations/station_models.h"

#include <cmath>
#include <string>

#include "core/log.h"
#include "graphics/application.h"
#include "graphics/earth_geometry.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "maps/state.h"
#include "observations/observation_file.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {
namespace observations {

// A missing value returns before scaling, so -9999 never becomes a number obsMissing misses. The
// unit is the setting's first three characters, e.g. 10 m/s with "KTS" gives 19.425; any other
// unit leaves the value as it is.
float stationWindSpeed(float v) {
    if (obsMissing(v)) return v;
    const std::string u = settingsState().settingsStore.StationWindSpeedUnit.substr(0, 3);
    if (u == "KTS" || u == "kts") return v * 1.9425f;
    if (u == "MPH" || u == "mph") return v * 2.236f;
    if (u == "KLM" || u == "klm") return v * 3.59751f;
    return v;
}

// An empty setting counts as a blank and leaves Celsius; e.g. 20 with "F" gives 68.
float stationTemperature(float v) {
    if (obsMissing(v)) return v;
    const std::string& u = settingsState().settingsStore.StationTemperatureUnit;
    const char c = u.empty() ? ' ' : u[0];
    if (c == 'F' || c == 'f') return v * 1.8f + 32.0f;
    if (c == 'K' || c == 'k') return v + 273.15f;
    return v;
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives -floor(3.0), "-3".
std::string stationNumberText(float v) {
    const double r = v < 0.0f ? -std::floor(-double(v) + 0.5) : std::floor(double(v) + 0.5);
    return std::to_string(static_cast<long long>(r));
}

}  // namespace observations

using observations::obsMissing;

namespace {

// Upper, lower, right and left extents of the 12 positions, in text cells.
constexpr float kPositionExtents[12][4] = {
    {0.5f, 0.5f, 0.5f, 0.5f}, {1.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f, 0.0f},
    {0.5f, 0.5f, 1.0f, 0.0f}, {0.0f, 1.5f, 0.0f, 1.0f}, {0.0f, 1.5f, 1.0f, 0.0f}, {2.5f, 0.0f, 0.5f, 0.5f},
    {0.0f, 2.5f, 0.5f, 0.5f}, {1.5f, 0.0f, 0.5f, 0.5f}, {0.0f, 1.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f},
};

}  // namespace

// The kernel reports its sizes in pixels of the panel; the station-model
// command's size factor of 2000 stands for a model of full size (one panel).
constexpr float kFullModelSize = 2000.0f;

// Only the text cell sizes (tw, th) and bw of the kernel's sizes are used. With 12 positions the
// rows give up and low 2.5 and right and left 1.0 x 2.7; at size factor 2000 and tw 10 the box
// reaches 27 pixels left and right. Positions beyond 12 are ignored, and with none the box stays
// zero unless bit 0 of flags is set.
void SFMCOF(int32_t positions, int32_t flags, float sizeFactor, OverlapBox& box, int32_t& status) {
    float mw, mh, tw, th, bw, bh;
    status = GQSYSZ(mw, mh, tw, th, bw, bh);
    const float size = sizeFactor / kFullModelSize;
    float up = 0.0f, low = 0.0f, right = 0.0f, left = 0.0f;
    for (int r = 0; r < std::min(positions, 12); ++r) {
        up = std::max(up, kPositionExtents[r][0]);
        low = std::max(low, kPositionExtents[r][1]);
        right = std::max(right, kPositionExtents[r][2] * 2.7f);
        left = std::max(left, kPositionExtents[r][3] * 2.7f);
    }
    box.left = size * tw * left;
    box.right = size * tw * right;
    box.upper = size * th * up;
    box.lower = size * th * low;
    // A wind symbol needs each side to reach at least half of bw at this size.
    if (flags & 1) {
        const float half = 0.5f * size * bw;
        box.left = std::max(box.left, half);
        box.right = std::max(box.right, half);
        box.upper = std::max(box.upper, half);
        box.lower = std::max(box.lower, half);
    }
}

namespace {

// Columns outside 0-65535 can share a key with a cell of another row; that only adds candidates,
// which overlaps() still tests one by one.
int64_t cellKey(int64_t column, int64_t row) { return row * 65536 + column; }

// floor puts negative positions in negative cells: -0.5 with size 10 is cell -1, not 0.
int64_t cellOf(float v, float size) { return static_cast<int64_t>(std::floor(v / size)); }

// Whether the placed model i overlaps the new model's spans.
bool overlaps(const PlacedModelList& placed, int32_t i, int c1, int c2, int r1, int r2,
              const OverlapBox& box) {
    auto within = [](int v, int a, int b) { return v >= a && v <= b; };
    const float pc = placed.column[size_t(i)], pr = placed.row[size_t(i)];
    // Every box has the same size, so when two boxes meet an edge of the placed one lies within
    // the new spans; testing the edges is enough.
    const int pc1 = int(pc - box.left), pc2 = int(pc + box.right);
    const int pr1 = int(pr - box.lower), pr2 = int(pr + box.upper);
    return (within(pc1, c1, c2) || within(pc2, c1, c2)) && (within(pr1, r1, r2) || within(pr2, r1, r2));
}

}  // namespace

namespace observations {

void clearPlacedModels(PlacedModelList& placed, const OverlapBox& box) {
    placed.count = 0;
    placed.fullLogged = false;
    // The full room is allocated here; placeModel records nothing into a list whose vectors were
    // never sized.
    placed.column.assign(size_t(kPlacedModels), 0.0f);
    placed.row.assign(size_t(kPlacedModels), 0.0f);
    // Two boxes of one size overlap only when their stations lie less than a
    // box (and a pixel of truncation) apart: neighbouring cells hold every
    // model that can.
    placed.cellWidth = std::max(1.0f, box.left + box.right + 2.0f);
    // E.g. a box of 27 + 27 pixels across gives cells 56 wide.
    placed.cellHeight = std::max(1.0f, box.upper + box.lower + 2.0f);
    placed.cells.clear();
}

void placeModel(PlacedModelList& placed, float x, float y) {
    // The count rises only when the model is recorded, so indices in the cells always fall within
    // column and row.
    if (placed.count < kPlacedModels && size_t(placed.count) < placed.column.size()) {
        placed.column[size_t(placed.count)] = x;
        placed.row[size_t(placed.count)] = y;
        if (placed.cellWidth > 0.0f && placed.cellHeight > 0.0f)
            placed.cells[cellKey(cellOf(x, placed.cellWidth), cellOf(y, placed.cellHeight))].push_back(
                placed.count);
        ++placed.count;
    } else if (!placed.fullLogged) {
        core::logLine("STATIONPLOT: 29700 STATION MODELS PLACED - NO MORE ARE CHECKED FOR OVERLAP");
        placed.fullLogged = true;
    }
}

}  // namespace observations

// The spans are truncated to whole pixels the same way as in overlaps().
int32_t SFMOVR(float column, float row, const PlacedModelList& placed, const OverlapBox& box) {
    const int c1 = int(column - box.left), c2 = int(column + box.right);
    const int r1 = int(row - box.lower), r2 = int(row + box.upper);
    // A zero cell size means clearPlacedModels never ran for this list.
    if (placed.cellWidth <= 0.0f || placed.cellHeight <= 0.0f) {
        for (int32_t i = 0; i < placed.count; ++i)
            if (overlaps(placed, i, c1, c2, r1, r2, box)) return 1;
        return 0;
    }
    // E.g. column 130 with cells 56 wide is cell 2; cells 1 to 3 are read.
    const int64_t cx = cellOf(column, placed.cellWidth), cy = cellOf(row, placed.cellHeight);
    for (int64_t y = cy - 1; y <= cy + 1; ++y) {
        for (int64_t x = cx - 1; x <= cx + 1; ++x) {
            const auto at = placed.cells.find(cellKey(x, y));
            if (at == placed.cells.end()) continue;
            for (int32_t i : at->second)
                if (overlaps(placed, i, c1, c2, r1, r2, box)) return 1;
        }
    }
    return 0;
}

// The caller's array is changed in place: v[9] speed and v[3], v[4] temperature and dew point.
void STATIONPLOT(std::array<float, 15>& v, PlacedModelList& placed, const OverlapBox& box,
                 float overlapSwitch, int32_t& status) {
    status = 0;
    v[9] = observations::stationWindSpeed(v[9]);
    v[3] = observations::stationTemperature(v[3]);
    v[4] = observations::stationTemperature(v[4]);
    const float latitude = v[0];
    // The file's longitude is east positive; it is made west positive and moved within 180 degrees
    // of the map centre, e.g. centre 170 and -175 gives 185.
    float longitude = -v[1];
    const float centre = mapsState().planArea.FLON;
    if (longitude - centre > 180.0f) longitude -= 360.0f;
    if (centre - longitude > 180.0f) longitude += 360.0f;
    float x = 0.0f, y = 0.0f;
    graphics::earthGeometry().earthToDevice(1, &latitude, &longitude, &x, &y, true);
    const auto& wg = graphicsState().windowGeometry;
    // A station off the window is neither recorded nor drawn, and the status stays 0.
    if (x < 0.0f || y < 0.0f || x > float(wg.width) || y > float(wg.height)) return;
    // A rejected model is not recorded; with the switch 0 nothing is recorded or tested.
    if (overlapSwitch != 0.0f) {
        if (SFMOVR(x, y, placed, box) != 0) {
            status = 1;
        } else {
            observations::placeModel(placed, x, y);
        }
    }
    // The line style is set even for a rejected model, before its return.
    if (DrawSurface* surface = platform::currentSurface()) surface->setLineStyle(LineStyle::Solid);
    if (status != 0) return;
    int32_t s = 0;
    SFMPLT(x, y, latitude, longitude, v, s);
}

void SFMPLT(float x, float y, float latitude, float longitude, const std::array<float, 15>& v,
            int32_t& status) {
    status = 0;
    // One symbol: a resize moves the model with its station and keeps its
    // size, as a fresh plot at any size draws it.
    DrawSurface* surface = platform::currentSurface();
    if (surface) surface->beginSymbol(x, y);
    // EndSymbol closes the symbol on every return from this function.
    struct EndSymbol {
        DrawSurface* s;
        ~EndSymbol() {
            if (s) s->endSymbol();
        }
    } endSymbol{surface};
    // The status ends as that of the last drawing call made.
    const int32_t zero = 0;
    auto symbol =
        [&](int (*op)(int, const float*, const float*, const float*, const int32_t*, const int32_t*),
            float code, int32_t dx, int32_t dy) { status = op(1, &code, &x, &y, &dx, &dy); };
    // Sky cover, drawn with code 10 when missing.
    symbol(GSKY, obsMissing(v[12]) ? 10.0f : v[12], zero, zero);
    // value is the 1-based index into v, e.g. 4 is v[3]. When shifted, dx is -1 - 2n, e.g. -7 for
    // the three characters of "-12".
    auto text = [&](int value, int32_t dx, int32_t dy, bool shiftByLength) {
        const float f = v[size_t(value - 1)];
        if (obsMissing(f)) return;
        std::string t = observations::stationNumberText(f);
        const int32_t n = int32_t(t.size());
        status = GTEXT(value, x, y, t, 0.0f, shiftByLength ? -1 - 2 * n : dx, dy);
    };
    text(4, 0, 3, true);
    if (!obsMissing(v[14])) symbol(GWTHR, v[14], -6, 0);
    text(8, 3, 3, false);
    if (!obsMissing(v[11])) symbol(GPTND, v[11], 8, 1);
    text(5, 0, -3, true);
    if (!obsMissing(v[13])) symbol(GPWTH, v[13], 6, -3);
    // Both wind values must be present; they are truncated toward zero. Only "BARB" or "AROW" in
    // the first four characters draws a wind symbol.
    if (!obsMissing(v[8]) && !obsMissing(v[9])) {
        const float dir = std::trunc(v[8]), spd = std::trunc(v[9]);
        const std::string& type = settingsState().settingsStore.WindSymbolType;
        const std::string t = type.substr(0, 4);
        if (t == "BARB" || t == "barb")
            status = GBARB(1, &x, &y, &latitude, &longitude, &spd, &dir);
        else if (t == "AROW" || t == "arow")
            status = GARRW(1, &x, &y, &latitude, &longitude, &spd, &dir);
    }
}

}  // namespace kest
