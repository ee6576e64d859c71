// "TRAJ": trajectories.
#include "export/trajectory.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "export/bufkit.h"
#include "export/point_arguments.h"
#include "export/point_sampling.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/earth_geometry.h"
#include "graphics/hardware.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/field_request.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "gridmath/wind_direction.h"
#include "maps/grid_seam.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/waits.h"
#include "observations/station_lookup.h"
#include "platform/draw_surface.h"

namespace kest {

namespace exports {

// Poleward of this latitude a step is taken in the plane of the pole.
constexpr float kPolarCapLatitude = 85.0f;

void advance(float& latitude, float& longitude, float u, float v, float dtMinutes, int direction) {
    const float seconds = dtMinutes * 60.0f;
    const float d = float(direction);
    const float lat0 = latitude;
    if (std::fabs(lat0) < kPolarCapLatitude) {
        longitude = float(longitude - d * u * seconds / (111111.0f * std::cos(lat0 * 0.017453292f)));
        latitude = float(latitude + d * v * seconds * 9.000009e-6f);
        return;
    }
    // Near a pole the meridians meet and 1 / cos(latitude) grows without
    // bound: the step is taken in the plane of the pole's azimuthal
    // equidistant projection (degrees from the pole), where the pole is a
    // point like any other. The east step is widened by the projection's
    // scale along the circles of latitude, so that the step agrees with the
    // one above away from the pole.
    const double rad = M_PI / 180.0;
    const double pole = lat0 >= 0.0f ? 1.0 : -1.0;
    const double rho = 90.0 - pole * double(lat0);  // degrees from the pole
    const double east = -double(longitude) * rad;   // east longitude
    const double scale = rho > 1.0e-6 ? rho * rad / std::sin(rho * rad) : 1.0;
    const double de = double(d) * double(u) * double(seconds) * 9.000009e-6 * scale;
    const double dn = double(d) * double(v) * double(seconds) * 9.000009e-6;
    // Unit vectors of east and of north at the point in that plane (north
    // points to the north pole, away from the south pole).
    const double ex = -std::sin(east), ey = std::cos(east);
    const double nx = -pole * std::cos(east), ny = -pole * std::sin(east);
    const double x = rho * std::cos(east) + de * ex + dn * nx;
    const double y = rho * std::sin(east) + de * ey + dn * ny;
    const double rho1 = std::hypot(x, y);
    const double east1 = rho1 > 0.0 ? std::atan2(y, x) : east;
    latitude = float(pole * (90.0 - rho1));
    longitude = float(double(longitude) - std::remainder(east1 - east, 2.0 * M_PI) / rad);
}

std::vector<int> subSteps(int n, int step) {
    std::vector<int> out;
    if (n <= 1 || step < 1) return out;
    for (int j = 0; j < n; j += step) out.push_back(std::min(step, n - j));
    return out;
}

}  // namespace exports

namespace {

using namespace exports;

// The device pixel of a point on the chart drawn now: the plotted window's
// first column and row are taken afresh, never those of an earlier chart.
void toDevice(float latitude, float longitude, float& x, float& y) {
    float lon = longitude;
    while (lon > 180.0f) lon -= 360.0f;
    while (lon < -180.0f) lon += 360.0f;
    graphics::earthGeometry().earthToDevice(1, &latitude, &lon, &x, &y, true);
}

// Whether the way from one point to the next crosses the seam of a grid that
// goes round the globe (the chart's edge where its last column meets its
// first): the two lie more than half the circle apart in columns.
bool wrapsRoundTheGlobe(float lat0, float lon0, float lat1, float lon1) {
    const int32_t period = maps::columnsRoundTheGlobe();
    if (period == 0) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    fullGridPosition(lat0, lon0, x0, y0);
    fullGridPosition(lat1, lon1, x1, y1);
    return std::isfinite(x0) && std::isfinite(x1) && std::fabs(x1 - x0) > 0.5f * float(period);
}

// One step of the path; a step across the seam is left out, so that the
// path is broken where it wraps instead of crossing the whole chart.
void segment(float lat0, float lon0, float lat1, float lon1) {
    if (wrapsRoundTheGlobe(lat0, lon0, lat1, lon1)) return;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    toDevice(lat0, lon0, x0, y0);
    toDevice(lat1, lon1, x1, y1);
    const int32_t xs[2] = {int32_t(std::lround(x0)), int32_t(std::lround(x1))};
    const int32_t ys[2] = {int32_t(std::lround(y0)), int32_t(std::lround(y1))};
    ILINE(2, xs, ys);
}

// The boxes of the labels of one trajectory, in pixels.
struct LabelRoom {
    double x0, y0, x1, y1;
};

// The three points of the arrowhead at a point, pointing downwind: barb
// end 1, the tip, barb end 2 (pixels).
void arrowPoints(float latitude, float longitude, float u, float v, int32_t xs[3], int32_t ys[3]) {
    float px = 0, py = 0;
    toDevice(latitude, longitude, px, py);
    float mu = -u, mv = -v, bearing = 0.0f, speed = 0.0f;
    DDFF(&mu, &mv, &bearing, &speed, 1);
    auto offset = [](float r, float degrees, int32_t& dx, int32_t& dy) {
        const double b = double(degrees) * 0.017453292;
        dx = int32_t(std::lround(r * std::sin(b)));
        dy = int32_t(std::lround(r * std::cos(b)));
    };
    int32_t tx = 0, ty = 0, ax = 0, ay = 0, bx = 0, by = 0;
    offset(12.99038f, bearing, tx, ty);
    offset(20.0f, bearing + 150.0f, ax, ay);
    offset(20.0f, bearing - 150.0f, bx, by);
    const int32_t x0 = int32_t(std::lround(px)), y0 = int32_t(std::lround(py));
    xs[0] = x0 + tx + ax;
    xs[1] = x0 + tx;
    xs[2] = x0 + tx + bx;
    ys[0] = y0 + ty + ay;
    ys[1] = y0 + ty;
    ys[2] = y0 + ty + by;
}

// The tips of a trajectory's arrowheads, in pixels.
using Tips = std::vector<std::pair<double, double>>;

// A label at a barb end: in its place where its box meets no label of the
// trajectory put down before it and stands nearer to its own arrowhead's
// tip than to any other's (where it would be read as that one's), else
// moved step by step away from the arrowhead's other barb end (the
// direction `away`), or across it, to the first such place; where there is
// none, along `away` to the first place free of labels. Where arrowheads
// crowd so that there is no free place near, the label is left out rather
// than written over another.
void barbEndLabel(const std::string& text, int32_t x, int32_t y, double awayX, double awayY,
                  std::vector<LabelRoom>& placed, const Tips& tips, size_t own) {
    const double length = std::hypot(awayX, awayY);
    const double ux = length > 0.0 ? awayX / length : 0.0, uy = length > 0.0 ? awayY / length : 1.0;
    auto boxAt = [&](int32_t px, int32_t py) {
        LabelRoom b{};
        graphicsState().kernel.TextJustification = 1;  // as the text symbol sets it
        graphics::textBlockBox(float(px), float(py), -3, -10, int(text.size()), 1, b.x0, b.y0, b.x1, b.y1);
        return b;
    };
    auto nearestIsOwn = [&](const LabelRoom& b) {
        const double cx = 0.5 * (b.x0 + b.x1), cy = 0.5 * (b.y0 + b.y1);
        const double mine = std::hypot(cx - tips[own].first, cy - tips[own].second);
        for (size_t k = 0; k < tips.size(); ++k)
            if (k != own && std::hypot(cx - tips[k].first, cy - tips[k].second) < mine) return false;
        return true;
    };
    // Along `away`, then across it either way, a few pixels further each
    // time; where no place near its own arrowhead is free, along `away` to
    // the first free place.
    const std::pair<double, double> ways[] = {{ux, uy}, {-uy, ux}, {uy, -ux}, {-ux, -uy}};
    int32_t ax = x, ay = y;
    bool found = false;
    for (const bool ownNearest : {true, false})
        for (int k = 0; k <= 16 && !found; ++k)
            for (const auto& [wx, wy] : ways) {
                const int32_t px = x + int32_t(std::lround(3.0 * k * wx)),
                              py = y + int32_t(std::lround(3.0 * k * wy));
                const LabelRoom b = boxAt(px, py);
                bool free = !ownNearest || nearestIsOwn(b);
                for (const LabelRoom& o : placed)
                    if (b.x0 <= o.x1 && o.x0 <= b.x1 && b.y0 <= o.y1 && o.y0 <= b.y1) free = false;
                if (free) {
                    ax = px;
                    ay = py;
                    found = true;
                    break;
                }
                if (k == 0 || !ownNearest) break;  // one place at the barb end itself; `away` only
            }
    if (!found) return;
    placed.push_back(boxAt(ax, ay));
    ITXSY(3, 0.0f, -1, -3, -10, 0.0f, float(ax), float(ay), text, int(text.size()));
}

// The arrowhead of a trajectory's tips[own], and the hour and level labels
// at its barb ends.
void arrowhead(float latitude, float longitude, float u, float v, int hour, const std::string& levelLabel,
               std::vector<LabelRoom>& placed, const Tips& tips, size_t own) {
    int32_t xs[3], ys[3];
    arrowPoints(latitude, longitude, u, v, xs, ys);
    ILINE(3, xs, ys);
    GSSPCL(3.0f, 2);
    const std::string hourText = core::trim(core::fmtI(hour, 5));
    barbEndLabel(hourText, xs[0], ys[0], xs[0] - xs[2], ys[0] - ys[2], placed, tips, own);
    const std::string level = core::trim(levelLabel);
    barbEndLabel(level, xs[2], ys[2], xs[2] - xs[0], ys[2] - ys[0], placed, tips, own);
}

const std::string kOffGrid = " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  ";
const std::string kStationNotFound = " ---- STATION NOT FOUND - TRY AGAIN  ----  ";

// What the trajectory changes and puts back at its end.
struct Entry {
    FieldSelection selection = griddataState().fieldSelection;
    PlotState plot = graphicsState().plotState;
    ~Entry() {
        griddataState().fieldSelection = selection;
        graphicsState().plotState = plot;
    }
};

class Trajectory {
  public:
    Trajectory(int32_t& nx, int32_t& ny, std::string& message) : nx_(nx), ny_(ny), message_(message) {}
    // False when the trajectory was refused (the message says why).
    bool run(std::string& argumentText);

  private:
    bool refuse(const std::string& text) {
        message_ = text;
        core::logLine(text);
        messages::sayError(2, text);
        TWAIT(-1);
        return false;
    }
    // The wind at the point at the current hour and level; false (logged)
    // when it cannot be had, with lacking naming the field it lacks (blank
    // when the point left the wind window).
    bool wind(float latitude, float longitude, float& u, float& v, float& pressure, std::string& lacking);

    int32_t& nx_;
    int32_t& ny_;
    std::string& message_;
};

bool Trajectory::wind(float latitude, float longitude, float& u, float& v, float& pressure,
                      std::string& lacking) {
    lacking.clear();
    PointWindow window;
    if (!window.narrow(latitude, longitude, "PLOTTRAJECTORY")) return false;
    nx_ = window.nx();
    ny_ = window.ny();
    float x = 0.0f, y = 0.0f;
    if (!window.position(latitude, longitude, x, y)) return false;
    std::vector<float> work(size_t(4) * size_t(nx_) * size_t(ny_), 0.0f);
    auto fetch = [&](const char* code, float& value) {
        int32_t status = 0;
        GRDGET(Word(code), work, nx_, ny_, status);
        if (status != 0) {
            core::logLine(std::string("PLOTTRAJECTORY: ") + code + " NOT FETCHED - TRAJECTORY ENDS");
            lacking = code;
            return false;
        }
        GR_INTP(1, &x, &y, 1, nx_, ny_, work.data(), &value);
        if (!(std::fabs(value + 9999.0f) > 0.1f && std::fabs(value) < 1.0e30f)) {
            core::logLine(std::string("PLOTTRAJECTORY: ") + code + " MISSING AT THE POINT - TRAJECTORY ENDS");
            lacking = code;
            return false;
        }
        return true;
    };
    if (!fetch("UGRD", u) || !fetch("VGRD", v)) return false;
    if (griddataState().fieldSelection.CurrentLevelCode.at(0) == 'I' && !fetch("PRES", pressure))
        return false;
    return true;
}

bool Trajectory::run(std::string& argumentText) {
    DINIT();
    GINIT();
    HINIT();
    cutArgumentTextInPlace(argumentText);
    const PointArguments point = readPointArguments(core::trimRight(argumentText), true);
    if (!point.refusal.empty()) return refuse(point.refusal);
    // The path is drawn over the map of a plan view; over a section or a
    // sounding it would mean nothing.
    if (mapsState().sectionAndDisplayState.DisplayModeChar != 'M')
        return refuse("TRAJ - RETURN TO PLAN VIEW FIRST");

    char written = '0';
    SAVLVTM(written);
    std::vector<int16_t> hours;
    if (!readDisplayHours(hours)) {
        message_ = " ****ERROR READING PARMETERS FROM CURRTIM.DSP";
        core::logLine(message_);
        return false;
    }
    if (hours.size() < 3) return refuse("NOT ENOUGH TIMES TO PLOT TRAJECTORY");

    const Entry entry;
    float lat = point.latitude, lon = point.longitude;
    if (point.form == PointForm::Station) {
        std::string id = point.identifier.empty() ? "    " : point.identifier;
        StationInfo info;
        int32_t st = 0;
        STNIDINFO(point.number.empty() ? 2 : 3, id, point.number, info, lat, lon, st);
        if (st != 0) return refuse(observations::stationRefusal(st, kStationNotFound));
        if (!onWholeGrid(lat, lon)) return refuse(kOffGrid);
    } else if (point.form == PointForm::LatitudeLongitude) {
        if (!onWholeGrid(lat, lon)) return refuse(kOffGrid);
    } else {
        if (!gridPositionPlace(point.column, point.row, lat, lon)) return refuse(kOffGrid);
    }
    for (int16_t h : hours) core::logLine("PLOTTRAJECTORY: FHR = " + std::to_string(h));
    const int direction = point.backward ? -1 : 1;
    if (direction < 0) std::reverse(hours.begin(), hours.end());

    const int overlay = graphicsState().plotState.OverlayColourIndex;
    SETCOLR(int16_t(overlay < 0 ? 0 : overlay + 1));
    GSLINE(1, 1, 1, 1);

    auto& fs = griddataState().fieldSelection;
    const int step = fs.CurrentLevelCode.at(0) == 'I' ? 60 : 10;
    const size_t n = hours.size();
    // The path is worked out first and drawn afterwards, so that each label
    // knows every arrowhead.
    struct Step {
        float lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
        bool arrow = false;
        float u = 0, v = 0;
        int hour = 0;
        std::string level;
    };
    std::vector<Step> path;
    const float startLat = lat, startLon = lon;
    for (size_t k = 0; k < n; ++k) {
        fs.ForecastHour = hours[k];
        const int next = k + 1 < n ? hours[k + 1] : 2 * hours[n - 1] - hours[n - 2];
        const int minutes = std::abs(hours[k] - next) * 60;
        const std::vector<int> steps = subSteps(minutes, step);
        bool ended = false;
        for (size_t j = 0; j < steps.size() && !ended; ++j) {
            float u = 0, v = 0, p = 0;
            std::string lacking;
            if (!wind(lat, lon, u, v, p, lacking)) {
                // Once begun, the path ends where its wind ends; without a
                // wind at the start nothing is drawn, and the trajectory
                // is refused with the field it lacks.
                if (path.empty())
                    return refuse("TRAJ - NO " + (lacking.empty() ? std::string("WIND") : lacking) +
                                  " AT THE START POINT AT " + fs.CurrentLevelCode.str() + " FOR HOUR " +
                                  std::to_string(fs.ForecastHour) + ": NOTHING DRAWN");
                ended = true;
                break;
            }
            Step s;
            s.lat0 = lat;
            s.lon0 = lon;
            advance(lat, lon, u, v, float(steps[j]), direction);
            s.lat1 = lat;
            s.lon1 = lon;
            s.arrow = (k + 1 < n && j == 0) || (k + 1 == n && j + 1 == steps.size());
            if (s.arrow) {
                s.u = u;
                s.v = v;
                s.hour = hours[k];
                s.level = fs.CurrentLevelCode.at(0) == 'I' ? core::fmtI(int(p), 5)
                                                           : entry.selection.CurrentLevelCode.str();
            }
            path.push_back(s);
        }
        if (ended) break;
    }

    Tips tips;
    for (const Step& s : path)
        if (s.arrow) {
            int32_t xs[3], ys[3];
            arrowPoints(s.lat1, s.lon1, s.u, s.v, xs, ys);
            tips.push_back({double(xs[1]), double(ys[1])});
        }
    {
        float x = 0, y = 0;
        toDevice(startLat, startLon, x, y);
        float ux = 0, uy = 0;
        KitPixelsToUnits(int32_t(std::lround(x)), int32_t(std::lround(y)), ux, uy);
        if (DrawSurface* s = platform::currentSurface()) s->marker(ux, uy, MarkerKind::Circle, 7);
    }
    std::vector<LabelRoom> labels;
    size_t own = 0;
    for (const Step& s : path) {
        segment(s.lat0, s.lon0, s.lat1, s.lon1);
        if (s.arrow) arrowhead(s.lat1, s.lon1, s.u, s.v, s.hour, s.level, labels, tips, own++);
    }
    return true;
}

}  // namespace

bool PLOTTRAJECTORY(std::string& argumentText, int32_t& nx, int32_t& ny, std::string& message) {
    return Trajectory(nx, ny, message).run(argumentText);
}

}  // namespace kest
