// The plan area (centre latitude, centre longitude, north-south distance) and
// the plan-view window it gives in grid coordinates of the whole grid.
#include "maps/plan_area.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/grid_edge.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "maps/grid_seam.h"
#include "maps/grid_to_plot.h"
#include "maps/log_values.h"
#include "maps/map_background.h"
#include "maps/map_constants.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/degree_text.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"

namespace kest {
namespace {
using maps_detail::logValues;

PlanAreaServices* g_services = nullptr;

std::optional<std::string> askArea(const std::string& prompt) {
    return maps::planAreaServices().askArea(prompt);
}

int nearest(float v) { return std::fabs(v) < 1e9f ? int(std::lround(v)) : 0; }

// Truncation toward zero into a 16-bit bound (a non-finite value gives 0).
int16_t bound16(float v) {
    if (!std::isfinite(v)) return 0;
    return int16_t(std::fmax(-32768.0f, std::fmin(32767.0f, std::trunc(v))));
}

// Earth to absolute grid coordinates of the whole grid (working values of
// the projection, pole position added).
void toGrid(float lat, float lon, float& xi, float& yj) {
    const MapProjection& mp = mapsState().mapProjection;
    float x = 0.0f, y = 0.0f;
    W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x, y);
    xi = x + mp.workPoleI;
    yj = y + mp.workPoleJ;
}

void toEarth(float xi, float yj, float& lat, float& lon) {
    const MapProjection& mp = mapsState().mapProjection;
    lat = 0.0f;
    lon = 0.0f;
    W3FB05(xi - mp.workPoleI, yj - mp.workPoleJ, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat,
           mp.ProjectionCode, lat, lon);
}

// Reads the three values of "INITMAP.CRD" (free format); false when the file
// is missing or does not hold three numbers.
bool readInitMap(float v[3]) {
    std::vector<std::string> lines;
    if (!core::readLines(core::mapPath("INITMAP.CRD"), lines)) return false;
    std::string all;
    for (const auto& l : lines) all += l + " ";
    for (char& c : all)
        if (c == ',') c = ' ';
    std::istringstream in(all);
    for (int k = 0; k < 3; ++k) {
        std::string tok;
        if (!(in >> tok)) return false;
        char* end = nullptr;
        double d = std::strtod(tok.c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(d)) return false;
        v[k] = float(d);
    }
    return true;
}

// Keeps the area for the next start. An area asked for (AREA, ASTN, a zoom)
// that cannot be kept fails the set that asked, naming the file with the
// system's reason; the area a grid file opens on was read from the file, and
// a failure to write it back is only logged. A file that holds the area
// already is left as it is.
void writeInitMap(const PlanArea& a, bool asked) {
    std::string line =
        core::fmtF(a.FLAT, 15, 7) + core::fmtF(a.FLON, 15, 7) + core::fmtF(a.BLOWUP, 15, 7) + "\n";
    const std::filesystem::path file = core::mapPathExact("INITMAP.CRD");
    std::vector<std::string> held;
    if (core::readLines(file, held) && held.size() == 1 && held[0] + "\n" == line) return;
    const core::WriteOutcome o = core::writeWhole(file, line, core::Existing::Replace, core::Durability::Work);
    if (o.ok) return;
    const std::string text = " AREA NOT KEPT FOR THE NEXT START: " + o.message;
    core::logLine("AREA:" + text);
    if (asked) messages::sayError(3, text);
}

// The latitude of a window edge that the projection can take (the Mercator
// rows grow without bound towards the poles).
float projectableLatitude(float lat) {
    if (mapsState().mapProjection.ProjectionCode == Word("MERC"))
        return std::fmax(-89.9f, std::fmin(89.9f, lat));
    return lat;
}

// The prompt line: the area now shown and the grid's middle.
std::string promptLine(float clat, float clon) {
    const PlanArea& shown = mapsState().planArea;
    auto place = [](float lat, float lon) {
        std::string lt, ln;
        char hl = ' ', hn = ' ';
        float lim = 0.0f;
        LONGLIM(float(nearest(lon)), lim);
        RL2DEG(float(nearest(lat)), 5, 1, lt, hl);
        RL2DEG(lim, 6, 1, ln, hn);
        return " " + lt.substr(3) + hl + " " + ln.substr(3) + hn;
    };
    return "MAP=" + place(shown.FLAT, shown.FLON) + core::fmtI(nearest(shown.BLOWUP), 4) +
           " (GRID CTR=" + place(clat, clon) + ")--CTR LT/LN/N-S DIST: ";
}
}  // namespace

void maps::bindPlanAreaServices(PlanAreaServices& services) { g_services = &services; }
PlanAreaServices& maps::planAreaServices() { return *g_services; }

void SETQCN(float flat, float flon, float blowup, int& status) {
    if (!(mapsState().MessageKeepSwitch & 1)) CLRSCRN();
    STQCN1(flat, flon, blowup, status);
    CLRSCRN();
    maps::planAreaServices().chooseSubGrid();
    // An area of which the grid holds no window (one kept from a file of
    // another grid, around a point at the grid's edge) gives way to the whole
    // grid: the map and the fields are then drawn for the same window.
    if (mapsState().areaWindowKept && std::fabs(mapsState().previousArea.BLOWUP) >= 0.001f) {
        core::logLine(" SETQCN: THE AREA HOLDS NO WINDOW OF THE GRID - THE WHOLE GRID IS SHOWN");
        STQCN1(0.0f, 0.0f, 0.0f, status);
        CLRSCRN();
        maps::planAreaServices().chooseSubGrid();
    }
    MPFLTN1(status);
}

void STQCN1(float flatIn, float flonIn, float blowupIn, int& /*status*/) {
    MapsState& maps = mapsState();
    const MapProjection& mp = maps.mapProjection;
    PlotState& ps = graphicsState().plotState;

    graphicsState().plotScaleState.ContourLowerLimit = -9.0e31f;
    graphicsState().plotScaleState.ContourUpperLimit = 9.0e31f;

    // The area is worked out on the grid as the file holds it; an area given
    // up on leaves the turn of a global grid's columns as it was.
    struct KeptTurn {
        int32_t turn;
        bool replaced = false;
        ~KeptTurn() {
            if (!replaced) maps::setSeamTurn(turn);
        }
    } keptTurn{mp.seamTurn};
    maps::setSeamTurn(0);

    // The grid's middle point.
    float clat = 0.0f, clon = 0.0f;
    toEarth(float(mp.IXS + mp.IXE) / 2.0f, float(mp.IYS + mp.IYE) / 2.0f, clat, clon);

    const bool keep = nearest(flatIn) == 990 && nearest(flonIn) == 990 && nearest(blowupIn) == 990;
    const bool asked = nearest(flatIn) != 999;
    float flat = flatIn, flon = flonIn, blowup = blowupIn;

    if (keep) {
        flat = maps.previousArea.FLAT;
        flon = maps.previousArea.FLON;
        blowup = maps.previousArea.BLOWUP;
    } else {
        bool fromFile = nearest(flatIn) == 999;
        // A typed answer that asks for "INITMAP.CRD" comes back here; the
        // rounds are bounded so that no answer can keep the prompt going.
        for (int round = 0;; ++round) {
            if (fromFile) {
                flat = flon = blowup = 0.0f;
                float v[3];
                if (readInitMap(v)) {
                    float xi = 0.0f, yj = 0.0f;
                    toGrid(v[0], v[1], xi, yj);
                    if (xi > mp.IXS && xi < mp.IXE && yj > mp.IYS && yj < mp.IYE) {
                        flat = v[0];
                        flon = v[1];
                        blowup = v[2];
                    } else {
                        flat = clat;
                        flon = clon;
                        blowup = 0.0f;
                    }
                }
            }
            if (std::fabs(blowup) > 1e-20f) ADJLON(flon, flon);
            ps.OverlayColourIndex = 0;
            logValues(" SETQCN - FLAT,FLON,BLOWUP", {flat, flon, blowup});
            BLQAVLN(0);
            if (!(std::fabs(flat) > 90.0001f && std::fabs(blowup) >= 0.001f)) break;
            if (round >= 3) return;
            // Ask the user for the area.
            const std::string prompt = promptLine(clat, clon);
            WTQAVLN(0, prompt);
            std::optional<std::string> typed = askArea(prompt);
            if (!typed) return;
            BLQAVLN(0);
            float v[3] = {99999.0f, 99999.0f, 99999.0f};
            std::string line = typed->substr(0, 80);
            if (IN2RL(line, 3, v) != '0' || v[2] > 99998.0f) return;
            flat = v[0];
            flon = v[1];
            blowup = v[2];
            if (std::fabs(flat) > 90.001f) {
                fromFile = true;
                continue;
            }
            if (std::fabs(blowup) > 1e-20f) ADJLON(flon, flon);
            break;
        }
        ps.PlotCount = 1;
        maps.previousArea = PlanArea{flat, flon, blowup};
    }

    // The centre must lie on the grid; otherwise the grid's middle is shown.
    if (std::fabs(blowup) > 1e-20f) ADJLON(flon, flon);
    float xi = 0.0f, yj = 0.0f;
    toGrid(flat, flon, xi, yj);
    if (!core::placeOnGrid(xi, yj, float(mp.IXS), float(mp.IXE), float(mp.IYS), float(mp.IYE))) {
        blowup = 0.0f;
        maps.previousArea = PlanArea{0.0f, 0.0f, 0.0f};
    }
    if (std::fabs(blowup) < 0.001f) {
        flat = clat;
        flon = clon;
    }
    if (std::fabs(blowup) > 1e-20f) ADJLON(flon, flon);
    toGrid(flat, flon, xi, yj);
    logValues("FLAT,FLON,YJ,XI", {flat, flon, yj, xi});

    // Default distance: the latitude span of the grid along its column at
    // the orientation meridian, widened for grids much wider than tall.
    if (blowup <= 0.01f) {
        float xc = 0.0f, yc = 0.0f;
        toGrid(flat, mp.workOrient, xc, yc);
        double sum = 0.0;
        float prevLat = 0.0f, lon = 0.0f;
        const int points = mp.IYE - mp.IYS + 2;
        for (int k = 0; k < points; ++k) {
            float lat = 0.0f;
            toEarth(xc, float(mp.IYS) - 0.5f + float(k), lat, lon);
            if (k > 0) sum += std::fabs(double(lat) - prevLat);
            prevLat = lat;
        }
        blowup = float(sum);
        if (mp.IYE != mp.IYS) {
            float r = float(mp.IXE - mp.IXS) / float(mp.IYE - mp.IYS);
            if (r > 1.5666667f) blowup *= r * 0.63829786f;
        }
        logValues(" MESH", {flat, mp.ORIENT, mp.workXmeshl, mp.workTrulat});
    }

    // The window: 1.35 half-distances north of the centre, one south, and
    // 0.665 of that height either side.
    const float h = blowup / 2.0f;
    float dummy = 0.0f, yc = 0.0f, yn = 0.0f, ys = 0.0f;
    toGrid(projectableLatitude(flat), mp.ORIENT, dummy, yc);
    toGrid(projectableLatitude(flat + 1.35f * h), mp.ORIENT, dummy, yn);
    toGrid(projectableLatitude(flat - h), mp.ORIENT, dummy, ys);
    const float northward = northwardRowSign(mp.ProjectionCode, mp.workXmeshl);
    yc *= northward;
    yn *= northward;
    ys *= northward;
    const float d = 0.665f * (yn - ys);
    // A window across the seam of a grid that goes round the globe: the grid
    // is read turned, so that the window lies whole inside it. During a
    // section display the section's window is the one retrieved.
    const auto& display = mapsState().sectionAndDisplayState;
    if (display.TimeSectionMode > 1) {
        float lon = display.TimeSectionPoint[1], x = 0.0f, y = 0.0f;
        ADJLON(lon, lon);
        toGrid(display.TimeSectionPoint[0], lon, x, y);
        maps::turnSeamFor(x, 5.0f);  // the 8 x 8 points around it
    } else if (display.CrossSectionMode > 1) {
        const auto& ends = display.CrossSectionEndPoints;
        float lon1 = ends[1], lon2 = ends[3], x1 = 0.0f, x2 = 0.0f, y = 0.0f;
        ADJLON(lon1, lon1);
        ADJLON(lon2, lon2);
        toGrid(ends[0], lon1, x1, y);
        toGrid(ends[2], lon2, x2, y);
        maps::turnSeamForSection(x1, x2);
    } else {
        maps::turnSeamFor(xi, d);
    }
    keptTurn.replaced = true;
    toGrid(flat, flon, xi, yj);
    GridWindow& w = maps.planWindow;
    w.XLLFT = xi - d;
    w.XURHT = xi + d;
    w.YLLFT = yj - (yc - ys);
    w.YURHT = yj + (yn - yc);
    ps.IXWST = bound16(w.XLLFT);
    ps.IXEST = bound16(w.XURHT + 0.99999f);
    ps.IYSTH = bound16(w.YLLFT);
    ps.IYNTH = bound16(w.YURHT + 0.99999f);
    logValues("IXWST,IXEST,IYSTH,IYNTH",
              {double(ps.IXWST), double(ps.IXEST), double(ps.IYSTH), double(ps.IYNTH)});
    maps.planArea = PlanArea{flat, flon, blowup};
    QCNMP1(ps.IYSTH, ps.IYNTH, ps.IXWST, ps.IXEST);

    const auto& sec = mapsState().sectionAndDisplayState;
    if (sec.CrossSectionMode == 1 && sec.TimeSectionMode == 1) {
        if (!keep) {
            const PlanArea& a = maps.planArea;
            logValues(" MAP CENTER LAT/LON/N-S DIST=", {a.FLAT, a.FLON, a.BLOWUP});
            if (std::fabs(a.BLOWUP) < 988.01f && std::fabs(a.FLAT) < 90.01f && std::fabs(a.FLON) < 988.01f)
                writeInitMap(a, asked);
        }
    } else {
        w = GridWindow{};
    }

    if (ps.IXWST < mp.IXS) ps.IXWST = int16_t(mp.IXS);
    // A global grid that does not repeat its first column holds it once more
    // after its last, so that the strip between them is drawn.
    const int32_t lastColumn = mp.IXE + maps::closingColumns();
    if (ps.IXEST > lastColumn) ps.IXEST = int16_t(lastColumn);
    if (ps.IYSTH < mp.IYS) ps.IYSTH = int16_t(mp.IYS);
    if (ps.IYNTH > mp.IYE) ps.IYNTH = int16_t(mp.IYE);
    logValues("IXS,IXE,IYS,IYE", {double(mp.IXS), double(mp.IXE), double(mp.IYS), double(mp.IYE)});
    logValues("IXWST,IXEST,IYSTH,IYNTH",
              {double(ps.IXWST), double(ps.IXEST), double(ps.IYSTH), double(ps.IYNTH)});
    logValues("XLLFT,YLLFT,XURHT,YURHT", {w.XLLFT, w.YLLFT, w.XURHT, w.YURHT});
}

}  // namespace kest
