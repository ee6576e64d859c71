// Building the map segment caches for a new plan area (QCNMP1) and reading
// the high-resolution map list (MAPFILEREAD).
#include "maps/map_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/erase_screen.h"
#include "maps/grid_to_plot.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "maps/world_map_file.h"
#include "platform/dialogs.h"
#include "settings/state.h"

namespace kest {
namespace {

constexpr size_t kLinePoints = 249;   // longest polyline written at once
constexpr float kWrapJump = 0.6f;     // more than half the drawing width
constexpr float kPlotLimit = 50.0f;   // farther out a point cannot be kept in a cache record
constexpr float kLabelSize = 0.007f;  // character advance of the net labels
constexpr float kLabelSpacing2 = 0.08f;

struct PlotPoint {
    float x = 0.0f, y = 0.0f;
};

// Earth to plot units for the window being projected: the projection
// relative to the pole, shifted so that CTRANS counts from the window's first
// column and row.
class Projector {
  public:
    Projector(int ixwst, int iysth, int nc, int nr) : ixwst_(ixwst), iysth_(iysth), nc_(nc), nr_(nr) {}

    // n points; x, y receive plot units (NaN where the projection gives none).
    void toPlot(int n, const float* lat, const float* lon, float* x, float* y) const {
        const MapProjection& mp = mapsState().mapProjection;
        std::fill(x, x + n, NAN);
        std::fill(y, y + n, NAN);
        W3FB04N(n, lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x,
                y);
        toGridInput(n, x, y);
        plotFromGridInput(n, x, y);
    }
    // One point to CTRANS input (grid coordinates counted from the window).
    void toGridInput(float lat, float lon, float& x, float& y) const {
        const MapProjection& mp = mapsState().mapProjection;
        x = NAN;
        y = NAN;
        W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x, y);
        toGridInput(1, &x, &y);
    }
    void plotFromGridInput(int n, float* x, float* y) const {
        mapsState().ConversionTraceSwitch = 0;
        CTRANS(x, y, n, nc_, nr_);
    }
    PlotPoint plot(float lat, float lon) const {
        PlotPoint p;
        toGridInput(lat, lon, p.x, p.y);
        plotFromGridInput(1, &p.x, &p.y);
        return p;
    }

  private:
    void toGridInput(int n, float* x, float* y) const {
        const MapProjection& mp = mapsState().mapProjection;
        const float dx = mp.workPoleI - float(ixwst_), dy = mp.workPoleJ - float(iysth_);
        for (int i = 0; i < n; ++i) {
            x[i] += dx;
            y[i] += dy;
        }
    }
    int ixwst_, iysth_, nc_, nr_;
};

// A point that can be written to a cache record and replayed as written.
bool usable(const PlotPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kPlotLimit &&
           std::fabs(p.y) <= kPlotLimit;
}

bool strictlyInside(const PlotPoint& p) {
    return p.x > -0.001f && p.x < 1.001f && p.y > -0.001f && p.y < 1.001f;
}

// The height at which a net label is centred: its point's, raised where
// the label's lowest stroke would fall into the colour strip along the
// bottom edge, which is drawn over the map and would hide it.
float clearOfColourBar(float y) {
    const float lowest = colourBarHeight() + 0.165f * kLabelSize + 0.002f;
    return std::max(y, lowest);
}

float distance2(const PlotPoint& a, const PlotPoint& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The longitude within 180 degrees of the plan area's.
float nearPlanLongitude(float lon) {
    const float flon = mapsState().planArea.FLON;
    if (lon - flon > 180.0f) lon -= 360.0f;
    if (lon - flon < -180.0f) lon += 360.0f;
    return lon;
}

// Latitudes the projection can take: the Mercator rows grow without bound
// towards the poles.
float projectable(float lat) {
    if (mapsState().mapProjection.ProjectionCode == Word("MERC"))
        return std::fmax(-89.0f, std::fmin(89.0f, lat));
    return lat;
}

// Latitude and longitude extent of the window, from 13 rows of samples.
struct Extent {
    float minLat = 1.0e30f, maxLat = -1.0e30f, minLon = 1.0e30f, maxLon = -1.0e30f;
};

Extent windowExtent(int iysth, int iynth, int ixwst, int ixest) {
    const MapProjection& mp = mapsState().mapProjection;
    std::vector<float> xs, ys;
    for (int r = 1; r <= 13; ++r) {
        const float y = float(iysth) + float(r - 1) * float(iynth - iysth) / 12.0f;
        const bool longRow = r % 3 == 1;  // rows 1, 4, 7, 10, 13
        const int points = longRow ? 37 : 12;
        const float step = float(ixest - ixwst) / float(points - 1);
        for (int c = 0; c < points; ++c) {
            xs.push_back(float(ixwst) + float(c) * step - mp.workPoleI);
            ys.push_back(y - mp.workPoleJ);
        }
    }
    const int n = int(xs.size());
    std::vector<float> lat(size_t(n), NAN), lon(size_t(n), NAN);
    W3FB05N(n, xs.data(), ys.data(), mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat,
            mp.ProjectionCode, lat.data(), lon.data());
    Extent e;
    for (int i = 0; i < n; ++i) {
        // A sample off the earth (beyond a Lambert cone's opening) says
        // nothing about the extent.
        if (!std::isfinite(lat[size_t(i)]) || !std::isfinite(lon[size_t(i)]) ||
            std::fabs(lat[size_t(i)]) > 90.5f)
            continue;
        float l = std::fmod(lon[size_t(i)] + 3600.0f, 360.0f);
        if (l < 0.0f) l += 360.0f;
        if (l > 180.0f) l -= 360.0f;
        e.minLat = std::min(e.minLat, lat[size_t(i)]);
        e.maxLat = std::max(e.maxLat, lat[size_t(i)]);
        e.minLon = std::min(e.minLon, l);
        e.maxLon = std::max(e.maxLon, l);
    }
    if (e.minLat > e.maxLat) e = Extent{-90.0f, 90.0f, -180.0f, 180.0f};
    if (e.maxLat > 70.0f) e.maxLat = 90.01f;
    if (e.minLat < -70.0f) e.minLat = -90.01f;
    if (e.maxLon > 160.0f) e.maxLon = 180.01f;
    if (e.minLon < -160.0f) e.minLon = -180.01f;
    return e;
}

// The polyline being gathered from the map points.
class LineBuffer {
  public:
    void add(const PlotPoint& p) { pts_.push_back(p); }
    bool empty() const { return pts_.empty(); }
    size_t size() const { return pts_.size(); }
    const PlotPoint& last() const { return pts_.back(); }
    // Writes the line (a single point writes nothing) and empties the buffer.
    void end() {
        if (pts_.size() >= 2)
            for (size_t i = 0; i < pts_.size(); ++i) PLOTMP(pts_[i].x, pts_[i].y, i == 0 ? 3 : 2);
        pts_.clear();
    }

  private:
    std::vector<PlotPoint> pts_;
};

// Both ends beyond the same edge of the unit square, or beyond opposite
// edges: the segment cannot cross the picture.
bool segmentOutside(const PlotPoint& a, const PlotPoint& b) {
    if (a.x < 0.0f && b.x < 0.0f) return true;
    if (a.x > 1.0f && b.x > 1.0f) return true;
    if (a.y < 0.0f && b.y < 0.0f) return true;
    if (a.y > 1.0f && b.y > 1.0f) return true;
    if ((a.x < 0.0f && b.x > 1.0f) || (a.x > 1.0f && b.x < 0.0f)) return true;
    if ((a.y < 0.0f && b.y > 1.0f) || (a.y > 1.0f && b.y < 0.0f)) return true;
    return false;
}

// Projects one map file into the outline cache.
void drawMapFile(const std::string& name, MapFileForm form, bool readRecords, int thin,
                 const Projector& proj) {
    MapFileReader reader;
    if (!reader.open(name, form)) {
        core::logLine("ERROR - MAPFILE " + name + " NOT FOUND");
        platform::messageBox(platform::MessageKind::Error, "Error", "ERROR - MAPFILE NOT FOUND");
        return;
    }
    if (!readRecords) return;
    LineBuffer line;
    bool pending = false;  // the last kept point ended a line
    std::vector<MapFilePoint> pts;
    std::vector<float> lat, lon, x, y;
    std::vector<bool> ends;
    while (reader.nextRecord(pts)) {
        const int n = int(pts.size());
        lat.clear();
        lon.clear();
        ends.clear();
        // Thinning: one point in THIN, and every point that ends a line,
        // starts one or ends the record.
        bool keptPending = pending;
        for (int k = 1; k <= n; ++k) {
            const MapFilePoint& p = pts[size_t(k - 1)];
            if (thin > 1 && !(k % thin == 1 || k == n || p.endsLine || keptPending)) continue;
            keptPending = p.endsLine;
            lat.push_back(p.lat);
            lon.push_back(nearPlanLongitude(p.lon));
            ends.push_back(p.endsLine);
        }
        const int m = int(lat.size());
        x.assign(size_t(m), 0.0f);
        y.assign(size_t(m), 0.0f);
        proj.toPlot(m, lat.data(), lon.data(), x.data(), y.data());
        for (int i = 0; i < m; ++i) {
            const PlotPoint p{x[size_t(i)], y[size_t(i)]};
            const bool endsLine = ends[size_t(i)];
            if (pending) {
                line.end();
                pending = false;
            }
            if (!usable(p)) {
                // No place on the picture: the line ends before it.
                line.end();
                continue;
            }
            if (!line.empty()) {
                const PlotPoint& prev = line.last();
                // Jumping across the picture (a line crossing the seam of a
                // world-wide view) or a segment that cannot be seen: the line
                // ends at the previous point and this one starts the next.
                if (std::fabs(p.x - prev.x) > kWrapJump || segmentOutside(prev, p)) line.end();
            }
            line.add(p);
            if (line.size() == kLinePoints) {
                line.end();
                if (!endsLine) line.add(p);
            }
            if (endsLine) pending = true;
        }
    }
    // The last line of the file is drawn too.
    line.end();
    reader.close();
    // A file that ended early is damaged: the outlines drawn are not the
    // whole map, and the chart must not pass for a whole one.
    if (!reader.problem().empty())
        platform::messageBox(platform::MessageKind::Error, "Error",
                             "MAP FILE " + name + " IS DAMAGED: " + reader.problem());
}

// The dotted latitude/longitude net with its labels (MapPlotMode 2).
void drawNet(const MapNet& net, const Extent& e, const Projector& proj) {
    mapsState().sectionAndDisplayState.MapPlotMode = 2;
    bool first = true;
    auto dot = [&](const PlotPoint& p) {
        PLOTMP(p.x, p.y, first ? 0 : 4);
        first = false;
    };
    const PlotPoint far{-1.0e9f, -1.0e9f};

    // Meridians: projected at band ends every NET degrees, interpolated in
    // grid coordinates between them every STEP degrees.
    PlotPoint lastMeridianLabel = far;
    const int meridians = (net.east - net.west + net.NET) / net.NET;
    for (int m = 0; m < meridians; ++m) {
        const int L = net.west + m * net.NET;
        const float lon = nearPlanLongitude(float(L));
        for (int bs = net.south; bs < net.north; bs += net.NET) {
            const float be = std::fmin(float(bs + net.NET), e.maxLat);
            const float length = be - float(bs);
            if (length < 0.0001f) continue;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            proj.toGridInput(projectable(float(bs)), lon, x0, y0);
            proj.toGridInput(projectable(be), lon, x1, y1);
            const int subSteps = int(std::trunc(length)) / net.STEP;
            // The band's end point is the next band's first; only the last
            // band of a meridian writes it.
            const bool lastBand = bs + net.NET >= net.north || be < float(bs + net.NET);
            const int lastK = lastBand ? subSteps : subSteps - 1;
            for (int k = 0; k <= lastK; ++k) {
                const int P = bs + k * net.STEP;
                if (P > net.north) break;
                const float f = float(k * net.STEP) / length;
                PlotPoint p{x0 + f * (x1 - x0), y0 + f * (y1 - y0)};
                proj.plotFromGridInput(1, &p.x, &p.y);
                if (!usable(p)) continue;
                dot(p);
                const int aL = std::abs(L);
                const int every = (int(std::trunc(float(P) * float(P) * 0.000625f)) + 1) * net.LABMOD;
                const bool labelled =
                    (aL == 180 || aL % every == 0) && std::abs(P) % net.LABMOD == net.LABPHASE;
                if (labelled && strictlyInside(p) && distance2(p, lastMeridianLabel) > kLabelSpacing2) {
                    PLDGMP(p.x, clearOfColourBar(p.y), float(L), kLabelSize, 2, 1);
                    lastMeridianLabel = p;
                }
            }
        }
    }

    // Parallels: every STEP degrees between the meridians, inside the
    // picture only.
    PlotPoint lastParallelLabel = far;
    for (int P = net.south; P <= net.north; P += net.NET) {
        for (int L = net.west; L <= net.east; L += net.STEP) {
            if (L % net.NET == 0) continue;
            const PlotPoint p = proj.plot(projectable(float(P)), nearPlanLongitude(float(L)));
            if (!usable(p) || !strictlyInside(p)) continue;
            dot(p);
            if (std::abs(P) % net.LABMOD == 0 && std::abs(L) % net.LABMOD == net.LABPHASE &&
                distance2(p, lastParallelLabel) > kLabelSpacing2) {
                PLDGMP(p.x, clearOfColourBar(p.y), float(P), kLabelSize, 1, 1);
                lastParallelLabel = p;
            }
        }
    }
    if (first)
        maps::writeEmptyMapCache(2);
    else
        PLOTMP(999.0f, 999.0f, 999);
}

// The cross-section path and the time-section point (MapPlotMode 3).
void drawSectionMarks(const Projector& proj) {
    mapsState().sectionAndDisplayState.MapPlotMode = 3;
    const auto& sec = mapsState().sectionAndDisplayState;
    bool open = false;
    if (sec.CrossSectionEndPoints[0] <= 90.0f) {
        const PlotPoint a =
            proj.plot(sec.CrossSectionEndPoints[0], nearPlanLongitude(sec.CrossSectionEndPoints[1]));
        const PlotPoint b =
            proj.plot(sec.CrossSectionEndPoints[2], nearPlanLongitude(sec.CrossSectionEndPoints[3]));
        if (usable(a) && usable(b)) {
            PLOTMP(a.x, a.y, -3);
            PLOTMP(b.x, b.y, 2);
            open = true;
        }
    }
    if (sec.TimeSectionPoint[0] <= 90.0f) {
        const PlotPoint c = proj.plot(sec.TimeSectionPoint[0], nearPlanLongitude(sec.TimeSectionPoint[1]));
        if (usable(c)) {
            const PlotPoint tips[4] = {
                {c.x, c.y - 0.012f}, {c.x, c.y + 0.012f}, {c.x - 0.008f, c.y}, {c.x + 0.008f, c.y}};
            for (const PlotPoint& t : tips) {
                PLOTMP(t.x, t.y, open ? 3 : -3);
                open = true;
                PLOTMP(c.x, c.y, 2);
            }
        }
    }
    if (open)
        PLOTMP(999.0f, 999.0f, 999);
    else
        maps::writeEmptyMapCache(3);
}

}  // namespace

MapNet maps::mapNetFor(float minLat, float maxLat, float minLon, float maxLon) {
    MapNet n;
    const float r = maxLat - minLat;
    n.NET = r <= 39.9f ? 5 : r <= 79.9f ? 10 : r <= 119.9f ? 20 : 30;
    n.THIN = std::max(1, int(std::trunc(r * 0.02f)));
    n.STEP = std::max(1, n.NET / 10);
    n.LABMOD = std::max(10, n.NET);
    n.LABPHASE = n.NET < 10 ? 3 : n.NET / 2;
    // Whole multiples of NET below (south, west) and above (north, east),
    // through a positive offset of K x NET so that truncation rounds down.
    const int k = 1000 / n.NET;
    const int base = k * n.NET;
    auto down = [&](float v) { return (int(std::trunc(v + float(base - 1))) / n.NET - k) * n.NET; };
    auto up = [&](float v) { return (int(std::trunc(v + float(base + 1))) / n.NET - k) * n.NET + n.NET; };
    n.south = std::max(-90, down(minLat));
    n.west = std::max(-180, down(minLon));
    n.north = std::min(90, up(maxLat));
    n.east = std::min(180, up(maxLon));
    return n;
}

void MAPFILEREAD(std::vector<std::string>& list, int /*nmax*/, int& count, int& status) {
    auto& flags = settingsState().settingsStore.mapSourceFlags;
    std::string name = "USER\\MAPFILE.DAT";
    if (flags.ListOverrideFlag) {
        flags.ListOverrideFlag = false;
        name = "USER\\" + core::trimRight(core::fmtA(flags.ListOverrideName, 4)) + ".DAT";
        flags.ListOverrideName = "    ";
    }
    std::vector<std::string> lines;
    count = 0;
    if (!core::readLines(core::mapPath(name), lines)) {
        core::logLine(" ****ERROR OPENING MAPFILE");
        status = 1;
        return;
    }
    list.clear();
    for (const std::string& raw : lines) {
        if (count >= 80) break;
        const std::string line = core::fmtA(raw, 80);
        const size_t first = line.find_first_not_of(' ');
        const std::string adjusted = first == std::string::npos ? std::string() : line.substr(first);
        list.push_back(core::fmtA("DATA\\" + core::fmtA(adjusted, 75), 80));
        ++count;
    }
    status = 0;
}

void QCNMP1(int iysth, int iynth, int ixwst, int ixest) {
    if (core::tracing()) core::traceStart("QCNMP1");
    if (!(iysth == 0 && iynth == 0 && ixwst == 0 && ixest == 0)) {
        // 1. The window drawn for.
        mapsState().plotOriginOffset = PlotOriginOffset{iysth, iynth, ixwst, ixest};
        const Projector proj(ixwst, iysth, ixest - ixwst + 1, iynth - iysth + 1);
        // 2, 3. Extent of the window and the net that fits it.
        const Extent extent = windowExtent(iysth, iynth, ixwst, ixest);
        const MapNet net = maps::mapNetFor(extent.minLat, extent.maxLat, extent.minLon, extent.maxLon);

        // 4. Which map files, in which form.
        auto& store = settingsState().settingsStore;
        auto& flags = store.mapSourceFlags;
        auto& sel = store.mapFileSelection;
        std::vector<std::string> files;
        MapFileForm form = MapFileForm::World;
        bool readRecords = true;
        if (flags.WorldMapFlag) {
            files.push_back(sel.MapFileName);
        } else {
            int count = 0, status = 0;
            MAPFILEREAD(files, 80, count, status);
            if (status == 0) {
                form = MapFileForm::List;
                readRecords = flags.HighResolutionMapFlag;
            } else {
                flags.WorldMapFlag = true;
                sel.MapFileName = core::fmtA("DATA\\WORLD.MAP", 80);
                files.assign(1, sel.MapFileName);
            }
        }
        mapsState().sectionAndDisplayState.MapPlotMode = 1;

        // 5, 6. The map outlines.
        for (const std::string& file : files) {
            if (form == MapFileForm::List && flags.HighResolutionMapFlag) sel.MapFileName = file;
            drawMapFile(core::trimRight(file), form, readRecords, net.THIN, proj);
        }
        PLOTMP(999.0f, 999.0f, 999);

        // 7. The net; 8. the section marks.
        drawNet(net, extent, proj);
        drawSectionMarks(proj);
    }

    // 9. Draw and save the background picture when the map, the area or a
    // section changed.
    auto& sec = mapsState().sectionAndDisplayState;
    if ((sec.SectionChangeSwitch & 1) || mapsState().sectionAndDisplayState.InteractiveSectionFlag ||
        (mapsState().MapBackgroundRefreshFlag & 1)) {
        mapsState().sectionAndDisplayState.DisplayModeChar = 'M';
        maps::backgroundPictures().XFERMAP(1);
        sec.SectionChangeSwitch = 0;
        CLRSCRN();
    }
    if (core::tracing()) core::traceEnd("QCNMP1");
}

}  // namespace kest
