// The routines of other subsystems that the window shell calls, held as
// replaceable entries (in the manner of command/links.h). Each starts at a
// default of this folder (links.cpp) that answers as a subsystem with nothing
// to draw would; when the owning subsystem lands its routine is put in the
// default's place, and tests put their own in a case's AppState.
#pragma once
#include <cstdint>
#include <functional>

namespace kest {

struct AppLinks {
    // Draws a cached, already projected line set in the current line type:
    // 0 latitude/longitude net, 1 map outlines, 2 the third set, 3 the cross
    // section's map lines, 4 the time section's lines.
    std::function<void(int lineSet, int32_t colour)> DMPMAP;
    // The pen at a pixel position; pen code 18 draws nothing and marks the
    // background in a page being recorded.
    std::function<void(float x, float y, int penCode)> PLOT;
    // Selects a plot colour code (0: the colour of the current overlay).
    std::function<void(int code)> SETCOLR;
    // Draws the colour bar at the bottom of the current panel.
    std::function<void()> CLRBAR;
    // 1 plan view, 2 cross section, 3 time section.
    std::function<int()> displayKind;
    // Which cached line sets exist; above 2 the third set is drawn too.
    std::function<int()> mapPlotMode;

    AppLinks();
};

}  // namespace kest
