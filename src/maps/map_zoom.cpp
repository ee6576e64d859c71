#include "maps/map_zoom.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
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

}  // namespace

void ADJMAP(std::string& commandLine, int direction) {
    const bool tracing = (core::traceFlag() & 1) != 0;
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
