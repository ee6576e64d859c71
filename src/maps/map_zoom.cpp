#include "maps/map_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "maps/projections.h"
#include "maps/state.h"

namespace kest {
namespace {

std::string value(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// One decimal after a blank: the numbers of the AREA line stay apart, and
// read back, whatever their sign and width.
std::string areaNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, " %.1f", double(v));
    return text;
}

// The latitudes of the first and last rows of a grid whose rows follow the
// latitude (latitude/longitude and Mercator grids); false for the others,
// whose rows run across a pole or bend.
bool dataLatitudes(float& south, float& north) {
    const MapProjection& mp = mapsState().mapProjection;
    if (mp.ProjectionCode != Word("LTLN") && mp.ProjectionCode != Word("MERC")) return false;
    if (mp.IYE <= mp.IYS) return false;
    auto latitudeOfRow = [&](int row) {
        float lat = 0.0f, lon = 0.0f;
        W3FB05(float(mp.IXS + mp.IXE) / 2.0f - mp.workPoleI, float(row) - mp.workPoleJ, mp.workXmeshl,
               mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, lat, lon);
        return lat;
    };
    south = latitudeOfRow(mp.IYS);
    north = latitudeOfRow(mp.IYE);
    if (south > north) std::swap(south, north);
    return std::isfinite(south) && std::isfinite(north);
}

}  // namespace

void ADJMAP(std::string& commandLine, int direction) {
    const bool tracing = core::tracing();
    if (tracing) core::logLine("ADJMAP start " + std::to_string(direction));
    const PlanArea& area = mapsState().planArea;
    float flat = area.FLAT, flon = area.FLON, blowup = area.BLOWUP;
    core::logLine("ADJMAP: FLAT 1 = " + value(flat));
    core::logLine("ADJMAP: FLON 1 = " + value(flon));
    core::logLine("ADJMAP: BLOWUP 1 = " + value(blowup));
    const float step = blowup >= 50.0f   ? 25.0f
                       : blowup >= 40.0f ? 20.0f
                       : blowup >= 30.0f ? 15.0f
                       : blowup >= 20.0f ? 10.0f
                       : blowup >= 10.0f ? 5.0f
                                         : 2.5f;
    switch (direction) {
        case 1:
            blowup += step;
            break;
        case 2:
            blowup -= step;
            break;
        case 3:
            flon += step;
            break;  // longitudes are west-positive
        case 4:
            flon -= step;
            break;
        case 5:
            flat += step;
            break;
        case 6:
            flat -= step;
            break;
        default:
            break;
    }
    // On a grid whose rows follow the latitude, a pan north or south stops
    // where the view (1.35 half-distances north of its centre, one south)
    // reaches the first or last row: beyond it the view would hold a band
    // without data. A view that already reaches past it stays where it is.
    float dataSouth = 0.0f, dataNorth = 0.0f;
    if ((direction == 5 || direction == 6) && dataLatitudes(dataSouth, dataNorth)) {
        const float h = blowup / 2.0f;
        if (direction == 5) flat = std::min(flat, std::max(area.FLAT, dataNorth - 1.35f * h));
        if (direction == 6) flat = std::max(flat, std::min(area.FLAT, dataSouth + h));
    }
    flat = std::clamp(flat, -90.0f, 90.0f);
    core::logLine("ADJMAP: FLAT 2 = " + value(flat));
    core::logLine("ADJMAP: FLON 2 = " + value(flon));
    core::logLine("ADJMAP: BLOWUP 2 = " + value(blowup));
    const std::vector<std::string> macro = {
        "LOOP", "AREA" + areaNumber(flat) + areaNumber(flon) + areaNumber(blowup), "EMAP", "ENDL"};
    if (!core::writeLinesAtomic(core::mapPathExact("MACROS\\0000.CMD"), macro))
        core::logLine("ADJMAP: MACROS\\0000.CMD cannot be written");
    commandLine = core::fmtA("0000.", 90);
    if (tracing) core::logLine("ADJMAP end");
}

}  // namespace kest
