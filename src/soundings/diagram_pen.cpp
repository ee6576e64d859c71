/*
 * Turns the diagrams' pixel-placed drawing into calls on the current DrawSurface, converting each
 * pixel to plot units as it draws; with no surface, most calls do nothing and the queries return
 * zero. The pen's last pixel is kept in the shared soundings state, so lineToPixel can record each
 * segment while a LineCapture lives. Placed label boxes and reserved lines also live there:
 * forgetPlacedLabels empties them, the reserve calls and each written label add to them, and
 * placeLabelAtPixels, placeLabelApart and roomIsFree test candidate boxes against them.
 */
#include "soundings/diagram_pen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/segment_clip.h"
#include "graphics/erase_screen.h"
#include "graphics/hardware.h"
#include "graphics/pen.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "soundings/state.h"

namespace kest::soundings {

void pixelToUnits(int32_t px, int32_t py, float& ux, float& uy) { KitPixelsToUnits(px, py, ux, uy); }

void unitsToPixel(float ux, float uy, int32_t& px, int32_t& py) { KitUnitsToPixels(ux, uy, px, py); }

void setAreaUnits(float ux1, float uy1, float ux2, float uy2) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    // The corners in the current plot units become fractions of the window.
    double px1, py1, px2, py2;
    s->unitsToPixels(ux1, uy1, px1, py1);
    s->unitsToPixels(ux2, uy2, px2, py2);
    const double w = s->width(), h = s->height();
    // Adding 0.5 takes each pixel's centre; px1 = 99 in an 800-pixel-wide window gives 99.5 / 800
    // = 0.124375.
    s->setArea((px1 + 0.5) / w, (py1 + 0.5) / h, (px2 + 0.5) / w, (py2 + 0.5) / h);
    // Units reset to 0..1 over the new area, so unitsToPixel(0, 0) and (1, 1) then give its pixel
    // corners, as setUpHodographFrame reads them.
    s->setUnits(0.0, 0.0, 1.0, 1.0);
}

void setWholeWindowArea() {
    if (DrawSurface* s = platform::currentSurface()) {
        s->setArea(0.0, 0.0, 1.0, 1.0);
        s->setUnits(0.0, 0.0, 1.0, 1.0);
    }
}

void clipToArea(bool on) {
    if (DrawSurface* s = platform::currentSurface()) s->setClipToArea(on);
}

void moveToPixel(int32_t px, int32_t py) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    float ux, uy;
    pixelToUnits(px, py, ux, uy);
    s->moveTo(ux, uy);
    SoundingsState& st = soundingsState();
    // Kept as the start of the next captured segment.
    st.lastPixelX = px;
    st.lastPixelY = py;
}

void lineToPixel(int32_t px, int32_t py) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    float ux, uy;
    pixelToUnits(px, py, ux, uy);
    s->lineTo(ux, uy);
    SoundingsState& st = soundingsState();
    // A captured segment starts at the pen's previous pixel, so a moveToPixel before this line
    // sets its start.
    if (st.capturingLines)
        st.capturedLines.push_back({double(st.lastPixelX), double(st.lastPixelY), double(px), double(py)});
    st.lastPixelX = px;
    st.lastPixelY = py;
}

void polylinePixels(const int32_t* px, const int32_t* py, int n) {
    // Zero or negative n draws nothing; n = 1 only moves the pen.
    if (n < 1) return;
    moveToPixel(px[0], py[0]);
    for (int i = 1; i < n; ++i) lineToPixel(px[i], py[i]);
    if (DrawSurface* s = platform::currentSurface()) s->flush();
}

void rectanglePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The fifth point repeats the first, closing the outline.
    const int32_t xs[5] = {x1, x2, x2, x1, x1};
    const int32_t ys[5] = {y1, y1, y2, y2, y1};
    polylinePixels(xs, ys, 5);
}

void setColour(const RgbColour& c) { setColourValue(settings::packRgb(c)); }

void setColourValue(int32_t packed) { IGrColourN(packed); }

int32_t currentColourValue() {
    const DrawSurface* s = platform::currentSurface();
    return s ? int32_t(s->colour()) : 0;
}

void setLineType(int type) {
    // Any type other than 1 or 2 draws solid.
    if (DrawSurface* s = platform::currentSurface())
        s->setLineStyle(type == 1 ? LineStyle::Dotted : type == 2 ? LineStyle::Dashed : LineStyle::Solid);
}

void setLineWidth(int pixels) {
    if (DrawSurface* s = platform::currentSurface()) s->setLineWidth(pixels);
}

void clearWindow(const RgbColour& c, PanelDiagram diagram) {
    // A new picture: the screen holds what this command draws, and the
    // label lines of the charts before it are gone with them.
    PLOTS();
    // Without a surface, PLOTS and setShownDiagram still run.
    if (DrawSurface* s = platform::currentSurface()) s->clear(Colour(settings::packRgb(c)));
    setShownDiagram(diagram);
}

void fillArea(const RgbColour& c) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    double x1, y1, x2, y2;
    // The fill spans the current user units, so it covers the whole graphics area whatever those
    // units are.
    s->units(x1, y1, x2, y2);
    s->fillRect(x1, y1, x2, y2, Colour(settings::packRgb(c)));
}

void setFont(float /*widthFraction*/, float heightFraction) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    double fx1, fy1, fx2, fy2;
    s->area(fx1, fy1, fx2, fy2);
    // The height is the area's share of the window height, times the window's pixels, times
    // heightFraction: an area 0.8 high in 600 pixels with 0.04 gives 19.2, rounded to 19; anything
    // below 6 is raised to 6.
    const int height = int(std::lround(std::fabs(fy2 - fy1) * s->height() * heightFraction));
    s->setTextStyle(height < 6 ? 6 : height, true);
}

void setTextHeightPixels(int heightPixels) {
    if (DrawSurface* s = platform::currentSurface()) s->setTextStyle(std::max(heightPixels, 6), true);
}

void setDiagramFont(float widthFraction, float heightFraction) {
    // With 0.04, the letters take 0.024 of the area's height: 11.52, rounded to 12 pixels in the
    // setFont example.
    setFont(widthFraction, 0.6f * heightFraction);
}

void textAtPixel(int32_t px, int32_t py, std::string_view text) {
    float ux, uy;
    pixelToUnits(px, py, ux, uy);
    textAtUnits(ux, uy, text);
}

void textAtUnits(float ux, float uy, std::string_view text) {
    if (DrawSurface* s = platform::currentSurface()) s->text(ux, uy, text);
}

namespace {

// The box a label's letters take, in pixels: the height of capitals and
// digits above the baseline; blanks around the letters take no room.
using LabelBox = PlacedLabelRoom;
// Strict comparisons: boxes that only share an edge do not meet.
bool meets(const LabelBox& a, const LabelBox& o) { return a.x0 < o.x1 && o.x0 < a.x1 && a.y0 < o.y1 && o.y0 < a.y1; }

std::vector<LabelBox>& placedLabels() { return soundingsState().placedLabels; }

LabelBox labelBox(const DrawSurface& s, double px, double py, std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    // All-blank text gives a box of no size at the anchor.
    if (first == std::string_view::npos) return {px, py, px, py};
    const double lead = s.textWidthPixels(text.substr(0, first));
    const double wide = s.textWidthPixels(text.substr(first, last - first + 1));
    const double line = s.textLineHeightPixels();
    // Leading blanks move the box right by their width; trailing ones are left out. With a
    // 20-pixel line, it runs from 0.6 below the baseline to 13.2 above.
    return {px + lead, py - 0.03 * line, px + lead + wide, py + 0.66 * line};
}

// Whether the line from (x0, y0) to (x1, y1) passes through the box: the
// line cut at the box's four sides keeps a piece.
bool crosses(const LabelBox& b, double x0, double y0, double x1, double y1) {
    double t0, t1;
    // Only whether a piece remains is used; the outputs t0 and t1 are dropped.
    return core::clipSegmentToBox(x0, y0, x1, y1, b.x0, b.y0, b.x1, b.y1, t0, t1);
}

// Reserved rooms are kept among the placed labels, so they are tested here too; captured lines
// count only once passed to reserveLineRoom.
bool labelFree(const LabelBox& b) {
    for (const LabelBox& o : placedLabels())
        if (meets(b, o)) return false;
    for (const LabelBox& l : soundingsState().placedLines)
        if (crosses(b, l.x0, l.y0, l.x1, l.y1)) return false;
    return true;
}

}  // namespace

void forgetPlacedLabels() {
    // Lines held by a living LineCapture are left as they are.
    placedLabels().clear();
    soundingsState().placedLines.clear();
}

bool roomIsFree(const PlacedLabelRoom& box) { return labelFree(box); }

void reserveLineRoom(double x0, double y0, double x1, double y1) {
    soundingsState().placedLines.push_back({x0, y0, x1, y1});
}

LineCapture::LineCapture() {
    // One flag and one list are shared: a second capture clears the first one's lines, and either
    // one ending stops both.
    soundingsState().capturingLines = true;
    soundingsState().capturedLines.clear();
}

LineCapture::~LineCapture() {
    soundingsState().capturingLines = false;
    soundingsState().capturedLines.clear();
}

// Returned by value: a copy of the list as it stands.
std::vector<PlacedLabelRoom> LineCapture::lines() const { return soundingsState().capturedLines; }

void reserveLabelRoom(double x0, double y0, double x1, double y1) { placedLabels().push_back({x0, y0, x1, y1}); }

int labelLinePixels() {
    const DrawSurface* s = platform::currentSurface();
    // A 20-pixel line gives ceil(16) + 1 = 17; the result is 1 without a surface.
    return s ? int(std::ceil(0.8 * s->textLineHeightPixels())) + 1 : 1;
}

void placeLabelAtPixels(const std::vector<std::pair<int32_t, int32_t>>& places, std::string_view text,
                        bool orNone) {
    DrawSurface* s = platform::currentSurface();
    if (!s || places.empty()) return;
    // The first place is the fallback when none is free.
    std::pair<int32_t, int32_t> at = places.front();
    LabelBox box = labelBox(*s, at.first, at.second, text);
    bool found = false;
    for (const auto& p : places) {
        const LabelBox b = labelBox(*s, p.first, p.second, text);
        if (labelFree(b)) {
            at = p;
            box = b;
            found = true;
            break;
        }
    }
    // Otherwise the fallback's box is recorded too, so later labels avoid it even though it
    // overlaps.
    if (!found && orNone) return;
    placedLabels().push_back(box);
    textAtPixel(at.first, at.second, text);
}

bool placeLabelApart(const std::vector<std::pair<int32_t, int32_t>>& places, std::string_view text) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return false;
    // Letters nearer than a blank to another label's beside them, or than a
    // quarter of a line to those above or below them, read as one with it.
    const double besideGap = s->textWidthPixels(" ");
    const double aboveGap = 0.25 * s->textLineHeightPixels();
    for (const auto& p : places) {
        const LabelBox b = labelBox(*s, p.first, p.second, text);
        // The gaps pad the box only against labels; lines are tested against the bare box, and the
        // bare box is what gets recorded. A 5-pixel blank and a 20-pixel line pad by 5 each way.
        const LabelBox room{b.x0 - besideGap, b.y0 - aboveGap, b.x1 + besideGap, b.y1 + aboveGap};
        const auto& labels = placedLabels();
        const auto& lines = soundingsState().placedLines;
        if (std::any_of(labels.begin(), labels.end(), [&](const LabelBox& o) { return meets(room, o); }) ||
            std::any_of(lines.begin(), lines.end(),
                        [&](const LabelBox& l) { return crosses(b, l.x0, l.y0, l.x1, l.y1); }))
            continue;
        placedLabels().push_back(b);
        textAtPixel(p.first, p.second, text);
        return true;
    }
    return false;
}

double textWidthPixels(std::string_view text) {
    const DrawSurface* s = platform::currentSurface();
    return s ? s->textWidthPixels(text) : 0.0;
}

void surfacePixels(int32_t& width, int32_t& height) {
    const DrawSurface* s = platform::currentSurface();
    width = s ? s->width() : 0;
    height = s ? s->height() : 0;
}

namespace {
// The shapes of the diagram's marker symbols.
MarkerKind markerShape(int symbol) {
    // Numbers not listed draw a plus.
    switch (symbol) {
        case 27:
            return MarkerKind::Diamond;  // 15/85 storm motion
        case 28:
            return MarkerKind::Triangle;  // 30/75 storm motion
        case 31:
            return MarkerKind::Square;  // right-mover
        case 32:
            return MarkerKind::Cross;  // left-mover
        case 39:
            return MarkerKind::Star;  // Corfidi vector
        case 40:
            return MarkerKind::Circle;  // mean wind
        default:
            return MarkerKind::Plus;
    }
}
constexpr int kMarkerPixels = 11;
}  // namespace

void markerAtPixel(int symbol, int32_t px, int32_t py) {
    float ux, uy;
    pixelToUnits(px, py, ux, uy);
    markerAtUnits(symbol, ux, uy);
}

void markerAtUnits(int symbol, float ux, float uy, int largestPixels) {
    // The size is clamped to 3..11 pixels: the default largestPixels gives 11, and a largestPixels
    // of 2 gives 3.
    if (DrawSurface* s = platform::currentSurface())
        s->marker(ux, uy, markerShape(symbol), std::max(3, std::min(kMarkerPixels, largestPixels)));
}

}  // namespace kest::soundings
