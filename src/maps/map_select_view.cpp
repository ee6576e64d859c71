/*
 * Lays out the selection panels' view on the open grid and draws it. layOutView turns the centre
 * and north-south distance into a box of grid coordinates, samples the box's latitude and
 * longitude extent and copies the box into the shared mapSelectTransform. gridToPane, paneToGrid,
 * outlinePolylines and drawSelectView all read that box and extent, so layOutView must run after
 * each change of centre or distance. drawSelectView sends the map file's outline and a dotted,
 * labelled net to the pen callback, then ends the series of the panels' pen.
 */
#include "maps/map_select_view.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/textio.h"
#include "maps/map_background.h"
#include "maps/projections.h"
#include "maps/world_map_file.h"

namespace kest::maps {
namespace {

// A longitude brought within 180 degrees of the centre's.
float near(float lon, float centre) {
    // Only one shift is made: 170 against a centre of -170 becomes -190.
    if (lon - centre > 180.0f) return lon - 360.0f;
    if (centre - lon > 180.0f) return lon + 360.0f;
    return lon;
}

int itrunc(float v) { return int(std::trunc(v)); }

// Integer division truncating towards zero, as the net's arithmetic does.
int idiv(int a, int b) { return a / b; }

}  // namespace

// Worked from the latitude range r. Example: r = 60 gives SP 10, TH 1, DS 1, LM 10, LP 5; r = 180
// gives SP 30, TH 3, DS 3, LM 30, LP 15.
NetParameters netParameters(float r) {
    NetParameters n;
    n.SP = r <= 39.9f ? 5 : r <= 79.9f ? 10 : r <= 119.9f ? 20 : 30;
    n.TH = std::max(1, itrunc(0.02f * r));
    n.DS = std::max(1, n.SP / 10);
    n.LM = std::max(10, n.SP);
    n.LP = n.SP < 10 ? 3 : n.SP / 2;
    return n;
}

float viewStep(float b) {
    return b >= 50.0f   ? 25.0f
           : b >= 40.0f ? 20.0f
           : b >= 30.0f ? 15.0f
           : b >= 20.0f ? 10.0f
           : b >= 10.0f ? 5.0f
                        : 2.5f;
}

// Zoom In can take the distance to zero or below, and the next layOutView then replaces it with
// the default: 10, 5, 2.5, 0. FLON is west-positive, so Pan Left moves the centre west; FLON is
// not wrapped.
void stepView(ViewButton button, SelectView& v) {
    const float s = viewStep(v.BLOWUP);
    switch (button) {
        case ViewButton::ZoomIn:
            v.BLOWUP -= s;
            break;
        case ViewButton::ZoomOut:
            v.BLOWUP += s;
            break;
        case ViewButton::PanLeft:
            v.FLON += s;
            break;
        case ViewButton::PanRight:
            v.FLON -= s;
            break;
        case ViewButton::PanUp:
            v.FLAT += s;
            break;
        case ViewButton::PanDown:
            v.FLAT -= s;
            break;
    }
    v.FLAT = std::clamp(v.FLAT, -90.0f, 90.0f);
}

// Adding workPoleI and workPoleJ puts W3FB04's result in the frame of IXS..IXE and IYS..IYE that
// the box uses; gridToEarth takes them off again.
void earthToGrid(float lat, float lon, float& x, float& y) {
    const MapProjection& mp = mapsState().mapProjection;
    float gx = 0.0f, gy = 0.0f;
    W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, gx, gy);
    x = gx + mp.workPoleI;
    y = gy + mp.workPoleJ;
}

void gridToEarth(float x, float y, float& lat, float& lon) {
    const MapProjection& mp = mapsState().mapProjection;
    lat = lon = 0.0f;
    W3FB05(x - mp.workPoleI, y - mp.workPoleJ, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat,
           mp.ProjectionCode, lat, lon);
}

void gridToPane(const SelectView& v, float x, float y, float& px, float& py) {
    px = (x - v.box.XLLFT) / (v.box.XURHT - v.box.XLLFT);
    py = (y - v.box.YLLFT) / (v.box.YURHT - v.box.YLLFT);
}

void paneToGrid(const SelectView& v, float px, float py, float& x, float& y) {
    x = v.box.XLLFT + px * (v.box.XURHT - v.box.XLLFT);
    y = v.box.YLLFT + py * (v.box.YURHT - v.box.YLLFT);
}

void layOutView(SelectView& v) {
    const MapProjection& mp = mapsState().mapProjection;
    // The 999 sentinel takes the earth point at the middle of the grid's columns and rows, and
    // that call sets FLON as well.
    if (v.FLAT == 999.0f)
        gridToEarth(0.5f * float(mp.IXS + mp.IXE), 0.5f * float(mp.IYS + mp.IYE), v.FLAT, v.FLON);
    float xc = 0.0f, yc = 0.0f;
    earthToGrid(v.FLAT, v.FLON, xc, yc);
    core::logLine("FLAT,FLON,BLOWUP,YJ,XI " + core::fmtF(v.FLAT, 10, 3) + core::fmtF(v.FLON, 10, 3) +
                  core::fmtF(v.BLOWUP, 10, 3) + core::fmtF(yc, 10, 3) + core::fmtF(xc, 10, 3));
    // The default distance sums the absolute latitude steps between row edges IYS - 0.5 and IYE +
    // 0.5, on the column of the orientation meridian at FLAT.
    if (v.BLOWUP <= 0.01f) {
        // The latitudes the grid's rows span along the orientation meridian.
        float xo = 0.0f, yo = 0.0f;
        earthToGrid(v.FLAT, mp.ORIENT, xo, yo);
        float sum = 0.0f, last = 0.0f;
        for (int k = 0; k <= mp.IYE - mp.IYS + 1; ++k) {
            float lat = 0.0f, lon = 0.0f;
            gridToEarth(xo, float(mp.IYS) - 0.5f + float(k), lat, lon);
            if (k > 0) sum += std::fabs(lat - last);
            last = lat;
        }
        v.BLOWUP = sum;
        // A grid more than 1.5666667 times as wide as tall scales the distance by that ratio times
        // 0.6382979, which is about 1 at the threshold; a ratio of 3.1333334 doubles it.
        const float ratio = float(mp.IXE - mp.IXS) / float(std::max(mp.IYE - mp.IYS, 1));
        if (ratio > 1.5666667f) v.BLOWUP *= ratio * 0.6382979f;
    }
    const float half = 0.5f * v.BLOWUP;
    float x = 0.0f, yF = 0.0f, yT = 0.0f, yB = 0.0f;
    // Along the orientation meridian the view reaches 1.35 half-distances north of the centre and
    // one half-distance south. Example: FLAT 40 and BLOWUP 20 span 30 to 53.5.
    earthToGrid(v.FLAT, mp.ORIENT, x, yF);
    earthToGrid(v.FLAT + 1.35f * half, mp.ORIENT, x, yT);
    earthToGrid(v.FLAT - half, mp.ORIENT, x, yB);
    const float northward = northwardRowSign(mp.ProjectionCode, mp.workXmeshl);
    yF *= northward;
    yT *= northward;
    yB *= northward;
    // The width is 1.33 times the height yT - yB, close to the 560 by 421 pane, and the box is
    // placed about the centre's own grid point.
    const float hw = 0.665f * (yT - yB);
    v.box.XLLFT = xc - hw;
    v.box.XURHT = xc + hw;
    v.box.YLLFT = yc - (yF - yB);
    v.box.YURHT = yc + (yT - yF);
    auto& t = mapsState().mapSelectTransform;
    const int ixw = itrunc(v.box.XLLFT), iys = itrunc(v.box.YLLFT);
    t.ctrans1Window = v.box;
    t.ctransoWindow = v.box;
    t.ctrans1IXWST = int16_t(ixw);
    t.ctrans1IYSTH = int16_t(iys);
    t.ctransoIXWST = ixw;
    t.ctransoIYSTH = iys;

    // The view's extent from 13 sampled rows.
    v.latMin = v.lonMin = 1e9f;
    v.latMax = v.lonMax = -1e9f;
    const float x0 = float(itrunc(v.box.XLLFT)), x1 = float(itrunc(v.box.XURHT));
    const float y0 = float(itrunc(v.box.YLLFT)), y1 = float(itrunc(v.box.YURHT));
    float previous = 0.0f;
    bool first = true;
    // Rows 1, 4, 7, 10 and 13 take 37 samples each and the other rows 12, spread over the
    // truncated box.
    for (int r = 1; r <= 13; ++r) {
        const float y = y0 + (y1 - y0) * float(r - 1) / 12.0f;
        const int columns = (r - 1) % 3 == 0 ? 37 : 12;
        for (int c = 1; c <= columns; ++c) {
            const float xs = x0 + (x1 - x0) * float(c - 1) / float(columns - 1);
            float lat = 0.0f, lon = 0.0f;
            gridToEarth(xs, y, lat, lon);
            // A jump against the previous sample (the first sample's own
            // value before it: a grid's longitudes may lie anywhere, the
            // sample's 0..360 E are 0..-360 W) is taken as no change.
            if (first) previous = lon;
            first = false;
            if (std::fabs(lon - previous) > 181.0f) lon = previous;
            previous = lon;
            lon = std::fmod(lon + 3600.0f, 360.0f);
            if (lon > 180.0f) lon -= 360.0f;
            v.latMin = std::min(v.latMin, lat);
            v.latMax = std::max(v.latMax, lat);
            v.lonMin = std::min(v.lonMin, lon);
            v.lonMax = std::max(v.lonMax, lon);
        }
    }
    // An extent past 70 degrees of latitude or 160 of longitude is pushed just beyond the pole or
    // 180, so the net reaches them.
    if (v.latMax > 70.0f) v.latMax = 90.01f;
    if (v.latMin < -70.0f) v.latMin = -90.01f;
    if (v.lonMax > 160.0f) v.lonMax = 180.01f;
    if (v.lonMin < -160.0f) v.lonMin = -180.01f;
}

// Points are placed by the view as last laid out, and only polylines of two or more points are
// returned.
std::vector<std::vector<std::pair<float, float>>> outlinePolylines(const SelectView& v,
                                                                   const std::string& mapFile, bool& opened) {
    std::vector<std::vector<std::pair<float, float>>> lines;
    MapFileReader reader;
    opened = reader.open(mapFile, MapFileForm::World);
    if (!opened) return lines;
    const int th = netParameters(v.latMax - v.latMin).TH;
    std::vector<std::pair<float, float>> buffer;
    bool previousEnded = true;
    auto flush = [&] {
        if (buffer.size() >= 2) lines.push_back(buffer);
        buffer.clear();
    };
    std::vector<MapFilePoint> points;
    while (reader.nextRecord(points)) {
        for (size_t j = 0; j < points.size(); ++j) {
            const MapFilePoint& p = points[j];
            const bool last = j + 1 == points.size();
            // Thinning: inside a line only j = 0, TH, 2TH and so on, the line's end and the
            // record's last point are kept, and a line's first point is always kept. TH 3 keeps j
            // = 0, 3, 6.
            if (!previousEnded && !last && th > 1 && !p.endsLine && int(j + 1) % th != 1) continue;
            float x = 0.0f, y = 0.0f, px = 0.0f, py = 0.0f;
            earthToGrid(p.lat, near(p.lon, v.FLON), x, y);
            gridToPane(v, x, y, px, py);
            if (!buffer.empty()) {
                const auto [qx, qy] = buffer.back();
                // A step of more than 0.6 pane widths inside a line ends the line and drops this
                // point; the next point starts a new line.
                const bool jump = std::fabs(px - qx) > 0.6f && !previousEnded;
                // When both points lie beyond one edge, or beyond opposite edges, the line ends
                // and this point begins the next one.
                const bool outside = (px < 0 && qx < 0) || (px > 1 && qx > 1) || (py < 0 && qy < 0) ||
                                     (py > 1 && qy > 1) || (px < 0 && qx > 1) || (px > 1 && qx < 0) ||
                                     (py < 0 && qy > 1) || (py > 1 && qy < 0);
                if (previousEnded) {
                    flush();
                } else if (jump) {
                    flush();
                    previousEnded = true;  // the point after it starts the next line
                    continue;
                } else if (outside) {
                    flush();
                }
            }
            buffer.emplace_back(px, py);
            // A piece also ends at 249 points, and the next point then begins a new piece.
            previousEnded = p.endsLine || buffer.size() >= 249;
        }
    }
    // The last line is drawn too.
    flush();
    return lines;
}

bool drawSelectView(SelectView& v, const std::string& mapFile, const PanePen& pen) {
    bool opened = false;
    for (const auto& line : outlinePolylines(v, mapFile, opened)) {
        pen(line.front().first, line.front().second, 3);
        for (size_t k = 1; k < line.size(); ++k) pen(line[k].first, line[k].second, 2);
    }
    if (!opened) core::logLine("ERROR - MAPFILE " + core::fmtA(mapFile, 80) + " NOT FOUND");

    // The net as dots.
    const NetParameters n = netParameters(v.latMax - v.latMin);
    // The +999 keeps the value positive, so the division rounds down before K*SP is taken back.
    // Example with SP 10: latMin -37.4 gives 961 / 10 = 96, less 100, times 10, which is -40;
    // latMax 52.3 gives 105, less 100, times 10, plus 10, which is 60, so segments counts 11
    // parallels.
    const int K = 1000 / n.SP;
    const int latStart = std::max(-90, (idiv(itrunc(v.latMin + 999.0f), n.SP) - K) * n.SP);
    const int lonStart = std::max(-180, (idiv(itrunc(v.lonMin + 999.0f), n.SP) - K) * n.SP);
    const int latEnd = std::min(90, (idiv(itrunc(v.latMax + 1001.0f), n.SP) - K) * n.SP + n.SP);
    const int lonEnd = std::min(180, (idiv(itrunc(v.lonMax + 1001.0f), n.SP) - K) * n.SP + n.SP);
    const int segments = (latEnd - latStart + n.SP) / n.SP;
    // A dot of the net; true when it lies on the pane (px, py its place).
    auto dot = [&](float lat, float lon, float& px, float& py) {
        float x = 0.0f, y = 0.0f;
        earthToGrid(lat, near(lon, v.FLON), x, y);
        gridToPane(v, x, y, px, py);
        // A dot counts as on the pane within 0.001 of its edges; only such dots are drawn and may
        // be labelled.
        const bool inside = px > -0.001f && px < 1.001f && py > -0.001f && py < 1.001f;
        if (inside) pen(px, py, 4);
        return inside;
    };
    // Degree labels keep apart from the last label of their kind.
    struct LastLabel {
        bool any = false;
        float x = 0.0f, y = 0.0f;
        bool farFrom(float px, float py) const {
            return !any || (px - x) * (px - x) + (py - y) * (py - y) > 0.08f;
        }
        void at(float px, float py) {
            any = true;
            x = px;
            y = py;
        }
    } meridianLabel, parallelLabel;
    // Meridians are drawn every SP degrees; along each, dots run every DS degrees from each
    // parallel up to the next one or to latMax.
    for (int lon = lonStart; lon <= lonEnd; lon += n.SP) {
        for (int s = 0; s < segments; ++s) {
            const float lat = float(latStart + s * n.SP);
            const float top = std::min(lat + float(n.SP), v.latMax);
            const float length = top - lat;
            if (length < 0.0001f) continue;
            for (int k = 0; k < itrunc(length) / n.DS; ++k) {
                const int d = int(lat) + k * n.DS;
                float px = 0.0f, py = 0.0f;
                if (d > latEnd || !dot(float(d), float(lon), px, py)) continue;
                // every grows with latitude, so meridian labels thin out toward the poles. Example
                // with LM 10, LP 5: at latitude 45, 45 * 45 * 0.000625 = 1.27, so meridians at
                // multiples of 20 are labelled there; ±180 always are.
                const int every = (itrunc(float(d) * float(d) * 0.000625f) + 1) * n.LM;
                const bool labelled =
                    std::abs(lon) == 180 || (std::abs(lon) % every == 0 && std::abs(d) % n.LM == n.LP);
                if (labelled && meridianLabel.farFrom(px, py)) {
                    PLDGMP(px, py, float(lon), 0.007f, 2, 2);
                    meridianLabel.at(px, py);
                }
            }
        }
    }
    const int dots = (lonEnd - lonStart + n.DS) / n.DS;
    for (int s = 0; s < segments; ++s) {
        const int lat = latStart + s * n.SP;
        for (int k = 0; k < dots; ++k) {
            const int lon = lonStart + k * n.DS;
            if (lon % n.SP == 0) continue;
            float px = 0.0f, py = 0.0f;
            if (!dot(float(lat), float(lon), px, py)) continue;
            if (std::abs(lat) % n.LM == 0 && std::abs(lon) % n.LM == n.LP && parallelLabel.farFrom(px, py)) {
                PLDGMP(px, py, float(lat), 0.007f, 1, 2);
                parallelLabel.at(px, py);
            }
        }
    }
    // Ends the series of the panels' pen: its count goes to -1, so the next series' first pen 0
    // draws a dot.
    PLOTMAPSELECT(999.0f, 999.0f, 999);
    return opened;
}

}  // namespace kest::maps
