// The three map selection panels: the view of map_select_view.h drawn on a
// dialog canvas, the pick made with the mouse, the selection kept for the
// run.
#include <cmath>
#include <string>

#include "core/log.h"
#include "maps/map_select.h"
#include "maps/map_select_view.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"
#include "platform/tabbed_dialog.h"

namespace kest {
namespace maps {
namespace {

using namespace platform;
using Type = DialogMessage::Type;

// Chooses the caption, fields, traced name, kept selection and mouse handling of a run.
enum class Pick { Area, Line, Point };

// The selections kept between calls.
struct Kept {
    // Kept for the life of the process, one set per pick, so accepting a panel again without a new
    // pick returns its last selection; distance keeps its sign.
    float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, distance = 0;
    // Blank until a pick sets them, so accepting before any pick returns zeros with blank letters.
    char ns1 = ' ', ew1 = ' ', ns2 = ' ', ew2 = ' ';
};
Kept& kept(Pick p) {
    static Kept area, line, point;
    return p == Pick::Area ? area : p == Pick::Line ? line : point;
}

// A point's latitude and display longitude (east-positive magnitude with
// its letter) from the longitude the projection gives (west-positive).
struct Shown {
    float lat, lon;
    char ns, ew;
};
// Example: lonWest 100 gives east -100, then fmod(3500, 360) = 260, over 180 so -100, shown as 100
// W; lonWest -30 shows as 30 E. The +3600 keeps fmod's argument positive, and the result lies in
// (-180, 180], so 180 shows as E and latitude 0 as N.
Shown shown(float lat, float lonWest) {
    float east = -lonWest;
    east = std::fmod(east + 3600.0f, 360.0f);
    if (east > 180.0f) east -= 360.0f;
    return {std::fabs(lat), std::fabs(east), lat < 0.0f ? 'S' : 'N', east < 0.0f ? 'W' : 'E'};
}

// The longitude halfway along the shorter way between two longitudes (both
// west-positive, as is the result): a box across 0 E or across 180 has its
// centre between its edges, not half a turn away.
float middleLongitude(float a, float b) {
    // d is the difference folded into (-180, 180], and the result is not wrapped. Example: a =
    // 170, b = -170 gives d = -340, then 20, and a result of 180 rather than 10.
    double d = std::fmod(double(b) - double(a), 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return float(double(a) + 0.5 * d);
}

// How far apart two longitudes lie, 0 to 180 degrees.
double longitudeApart(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// The centre longitude of a box whose corners lie at longitudes a and b
// (west-positive): of the two longitudes halfway between them, the one
// nearer the longitude at the middle of the box as drawn on the pane, so
// that a box wider than half the globe is centred inside it.
float boxCentreLongitude(float a, float b, float drawnMiddle) {
    // Example: corners at 0 and 200 give -80 the shorter way and 100 the longer way; a drawn
    // middle near 100 picks 100. A tie keeps the shorter one.
    const float shorter = middleLongitude(a, b);
    const float longer = shorter + 180.0f;
    return longitudeApart(longer, drawnMiddle) < longitudeApart(shorter, drawnMiddle) ? longer : shorter;
}

// Needs the box from the last layOutView, and the longitude comes out west-positive.
void earthOf(const SelectView& v, double px, double py, float& lat, float& lon) {
    float x = 0.0f, y = 0.0f;
    paneToGrid(v, float(px), float(py), x, y);
    gridToEarth(x, y, lat, lon);
}

// Real fields are capped at 400, and text fields hold one character, enough for a hemisphere
// letter.
ControlSpec control(ControlKind kind, int id, int row, int column, const std::string& text = "") {
    ControlSpec c = platform::controlAt(kind, id, text, row, column);
    if (kind == ControlKind::RealField) c.realMaximum = 400.0;
    if (kind == ControlKind::TextField) c.maxLength = 1;
    return c;
}

TabbedDialogSpec panelSpec(Pick pick, const MapSelectControls& k) {
    TabbedDialogSpec s;
    s.id = k.dialog;
    s.caption = pick == Pick::Area   ? "Map Plan Area Select"
                : pick == Pick::Line ? "Map Cross Section Select"
                                     : "Map Data Point Select";
    s.okId = k.ok;
    s.cancelId = k.cancel;
    ControlSpec pane = control(ControlKind::Canvas, kSelectPane, 0, 0);
    // The canvas carries its width in maximum and its height in minimum, the same size as the
    // surface runPanel draws on.
    pane.maximum = kSelectPaneWidth;
    pane.minimum = kSelectPaneHeight;
    BoxSpec drawing{"", false, 0, 0, 1, 1, {pane}};
    BoxSpec fields{"", false, 0, 1, 1, 1, {}};
    auto pair = [&](const char* label, int row, int value, int letter) {
        fields.controls.push_back(control(ControlKind::Label, 0, row, 0, label));
        fields.controls.push_back(control(ControlKind::RealField, value, row, 1));
        fields.controls.push_back(control(ControlKind::TextField, letter, row, 2));
    };
    if (pick == Pick::Area) {
        pair("Center Latitude", 0, k.lat1, k.lat1Letter);
        pair("Center Longitude", 1, k.lon1, k.lon1Letter);
        fields.controls.push_back(control(ControlKind::Label, 0, 2, 0, "North/South Distance"));
        fields.controls.push_back(control(ControlKind::RealField, k.distance, 2, 1));
    } else if (pick == Pick::Line) {
        pair("Start Latitude", 0, k.lat1, k.lat1Letter);
        pair("Start Longitude", 1, k.lon1, k.lon1Letter);
        pair("End Latitude", 2, k.lat2, k.lat2Letter);
        pair("End Longitude", 3, k.lon2, k.lon2Letter);
    } else {
        pair("Grid-Point Latitude", 0, k.lat1, k.lat1Letter);
        pair("Grid-Point Longitude", 1, k.lon1, k.lon1Letter);
    }
    // Buttons start at row 5 in every panel, below the line panel's four rows.
    int row = 5;
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>>{{k.clear, "Clear"},
                                                            {k.zoomIn, "Zoom In"},
                                                            {k.zoomOut, "Zoom Out"},
                                                            {k.panLeft, "Pan Left"},
                                                            {k.panRight, "Pan Right"},
                                                            {k.panUp, "Pan Up"},
                                                            {k.panDown, "Pan Down"}})
        fields.controls.push_back(control(ControlKind::Button, id, row++, 1, text));
    s.pages.push_back({0, s.caption, {drawing, fields}});
    return s;
}

void putPoint(TabbedDialog& d, int lat, int ns, int lon, int ew, const Shown& p) {
    d.putReal(lat, p.lat);
    d.putText(ns, std::string(1, p.ns));
    d.putReal(lon, p.lon);
    d.putText(ew, std::string(1, p.ew));
}

// One drawing pass onto the pane: black, the outline and net in white.
void drawPass(SelectView& view, DrawSurface& pane) {
    // layOutView must come first: it sets the centre on the first pass, and the box and extent
    // that place the outline and net.
    layOutView(view);
    pane.clear(rgbColour(0, 0, 0));
    pane.setColour(rgbColour(255, 255, 255));
    // The degree labels go through the system's pen, onto the pane.
    DrawSurface* const panel = currentSurface();
    setCurrentSurface(&pane);
    // Back puts the previous surface back on every way out, an exception included.
    struct Back {
        DrawSurface* panel;
        ~Back() { setCurrentSurface(panel); }
    } back{panel};
    // Pen 3 moves and pen 2 draws; any other pen, the net's 4 among them, draws a one-unit dot.
    drawSelectView(view, "DATA\\WRLD1.MAP", [&](float x, float y, int pen) {
        if (pen == 3)
            pane.moveTo(x, y);
        else if (pen == 2)
            pane.lineTo(x, y);
        else
            pane.marker(x, y, MarkerKind::Dot, 1);
    });
    pane.flush();
}

int runPanel(Pick pick, const MapSelectControls& k, MapSelectResult& result) {
    const char* name = pick == Pick::Area   ? "MAPSELECTPLAN"
                       : pick == Pick::Line ? "MAPSELECTCROS"
                                            : "MAPSELECTTSHBT";
    // End traces the end on every return below.
    core::traceStart(std::string(name) + " start ");
    struct End {
        std::string n;
        ~End() { core::traceEnd(n); }
    } end{std::string(name) + " end "};
    // A grid whose last column is not past its first counts as none open, so the panel logs, shows
    // a message and returns 1 without opening a dialog.
    if (mapsState().mapProjection.IXE <= mapsState().mapProjection.IXS) {
        core::logLine(std::string(name) + ": OPEN A GRID FILE FIRST");
        messageBox(MessageKind::Information, "Map Select", "OPEN A GRID FILE FIRST");
        return 1;
    }
    auto dialog = dialogPlatform().openTabbedDialog(panelSpec(pick, k));
    if (!dialog) return 1;
    DrawSurface pane(kSelectPaneWidth, kSelectPaneHeight);
    pane.setUnits(0.0, 0.0, 1.0, 1.0);
    // A fresh view is made each call: FLAT 999 and BLOWUP 0 centre the first pass on the grid at
    // its default distance. Zoom and pan are therefore not kept between calls, while the selection
    // is.
    SelectView view;
    // pressed means a press since the last pass; band means the rubber band follows moves;
    // following means moves still update, and a left release clears it.
    bool pressed = false, band = false, following = true;
    double sx = 0, sy = 0;
    float pressLat = 0, pressLon = 0;
    // A zoom, pan or Clear ends any press or drag in progress, while the kept selection and the
    // fields keep their values.
    auto pass = [&] {
        drawPass(view, pane);
        dialog->putPicture(kSelectPane, pane);
        dialog->putBand(kSelectPane, {});
        following = true;
        band = false;
        pressed = false;
    };
    pass();
    Kept& keep = kept(pick);
    for (;;) {
        const DialogMessage m = dialog->waitMessage();
        if (m.type == Type::Button) {
            // Only distance can be negative in keep. The area and point panels return their own
            // second point, zero with blank letters, since only line moves set it.
            if (m.id == k.ok) {
                result.latitude = std::fabs(keep.lat1);
                result.longitude = std::fabs(keep.lon1);
                result.latitudeLetter = keep.ns1;
                result.longitudeLetter = keep.ew1;
                result.distance = std::fabs(keep.distance);
                result.latitude2 = std::fabs(keep.lat2);
                result.longitude2 = std::fabs(keep.lon2);
                result.latitudeLetter2 = keep.ns2;
                result.longitudeLetter2 = keep.ew2;
                dialog->close();
                return 0;
            }
            if (m.id == k.cancel) {
                dialog->close();
                return 1;
            }
            const ViewButton steps[] = {ViewButton::ZoomIn,   ViewButton::ZoomOut, ViewButton::PanLeft,
                                        ViewButton::PanRight, ViewButton::PanUp,   ViewButton::PanDown};
            const int ids[] = {k.zoomIn, k.zoomOut, k.panLeft, k.panRight, k.panUp, k.panDown};
            for (int i = 0; i < 6; ++i)
                if (m.id == ids[i]) {
                    // After a press in the area panel, by any button, the zoom or pan starts from
                    // the pressed point as the centre.
                    if (pick == Pick::Area && pressed) {
                        view.FLAT = pressLat;
                        view.FLON = pressLon;
                    }
                    stepView(steps[i], view);
                    pass();
                }
            // Clear only redraws, and the kept selection stays.
            if (m.id == k.clear) pass();
            continue;  // any other button is not the panel's
        }
        // Only mouse messages from the pane go on.
        if (m.id != kSelectPane ||
            (m.type != Type::MouseDown && m.type != Type::MouseMove && m.type != Type::MouseUp))
            continue;
        float lat = 0, lon = 0;
        earthOf(view, m.x, m.y, lat, lon);
        const Shown here = shown(lat, lon);
        // The start, band and pressed are set for any button. Only the left button shows the
        // band's start and, in the line and point panels, keeps the pressed point as the first
        // point.
        if (m.type == Type::MouseDown) {
            sx = m.x;
            sy = m.y;
            band = true;
            pressed = true;
            pressLat = lat;
            pressLon = lon;
            if (m.mouseButton != 1) continue;
            if (pick == Pick::Area) {
                dialog->putBand(kSelectPane, {CanvasBand::Kind::Rectangle, sx, sy, sx, sy});
            } else if (pick == Pick::Line) {
                dialog->putBand(kSelectPane, {CanvasBand::Kind::Line, sx, sy, sx, sy});
                keep.lat1 = here.lat, keep.lon1 = here.lon, keep.ns1 = here.ns, keep.ew1 = here.ew;
                putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, here);
            } else {
                dialog->putBand(kSelectPane, {CanvasBand::Kind::Marker, sx, sy, sx, sy});
                keep.lat1 = here.lat, keep.lon1 = here.lon, keep.ns1 = here.ns, keep.ew1 = here.ew;
                putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, here);
            }
            continue;
        }
        if (m.type == Type::MouseUp) {
            // After the left release, moves change nothing until the next pass, so the selection
            // stays as last dragged.
            if (m.mouseButton != 1) continue;  // another button's release
            band = false;
            following = false;  // moves wait for the next drawing pass
            continue;
        }
        // A move.
        if (!following) continue;
        // Area: the centre fields follow the mouse while no band is drawn, but the kept selection
        // changes only while dragging, to the box from the press to here.
        if (pick == Pick::Area) {
            putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, here);
            if (!band) continue;
            dialog->putBand(kSelectPane, {CanvasBand::Kind::Rectangle, sx, sy, m.x, m.y});
            float lat0 = 0, lon0 = 0;
            earthOf(view, sx, sy, lat0, lon0);
            // A box drawn whole on the pane is centred inside it; one with a
            // corner beyond the pane along the shorter way.
            auto onPane = [](double u) { return u >= 0.0 && u <= 1.0; };
            // Example: a press at 40 N 100 W (lat0 40, lon0 100) and a move to 20 N 80 W give
            // centre longitude 90, latitude 30 and distance 20, shown as 30 N 90 W and 20.
            float centre = middleLongitude(lon0, lon);
            if (onPane(sx) && onPane(sy) && onPane(m.x) && onPane(m.y)) {
                float latMiddle = 0, lonMiddle = 0;
                earthOf(view, 0.5 * (sx + m.x), 0.5 * (sy + m.y), latMiddle, lonMiddle);
                centre = boxCentreLongitude(lon0, lon, lonMiddle);
            }
            const Shown c = shown(0.5f * (lat0 + lat), centre);
            keep.lat1 = c.lat, keep.lon1 = c.lon, keep.ns1 = c.ns, keep.ew1 = c.ew;
            // Negative when dragged northward; only its magnitude is shown and returned.
            keep.distance = lat0 - lat;
            putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, c);
            dialog->putReal(k.distance, std::fabs(keep.distance));
        } else if (pick == Pick::Line) {
            // Line: before a press the start follows the mouse, and while the band is drawn the
            // end follows it.
            if (!band) {
                keep.lat1 = here.lat, keep.lon1 = here.lon, keep.ns1 = here.ns, keep.ew1 = here.ew;
                putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, here);
                continue;
            }
            dialog->putBand(kSelectPane, {CanvasBand::Kind::Line, sx, sy, m.x, m.y});
            keep.lat2 = here.lat, keep.lon2 = here.lon, keep.ns2 = here.ns, keep.ew2 = here.ew;
            putPoint(*dialog, k.lat2, k.lat2Letter, k.lon2, k.lon2Letter, here);
        } else if (!band) {
            keep.lat1 = here.lat, keep.lon1 = here.lon, keep.ns1 = here.ns, keep.ew1 = here.ew;
            putPoint(*dialog, k.lat1, k.lat1Letter, k.lon1, k.lon1Letter, here);
        }
    }
}

}  // namespace
}  // namespace maps

int MAPSELECTPLAN(MapSelectResult& result) {
    return maps::runPanel(maps::Pick::Area, maps::kPlanSelect, result);
}
int MAPSELECTCROS(MapSelectResult& result) {
    return maps::runPanel(maps::Pick::Line, maps::kLineSelect, result);
}
int MAPSELECTTSHBT(MapSelectResult& result) {
    return maps::runPanel(maps::Pick::Point, maps::kPointSelect, result);
}

}  // namespace kest
