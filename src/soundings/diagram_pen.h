// The drawing calls of the sounding and hodograph diagrams. Positions are
// whole window pixels counted from the bottom-left corner, y upward; each
// call turns them into plot units of the current surface just before it
// draws (no flip), as the diagrams place everything in pixels first.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/erase_screen.h"
#include "settings/state.h"
#include "soundings/state.h"

namespace kest::soundings {

// Plot units of a window pixel, and the pixel of a plot-unit point.
void pixelToUnits(int32_t px, int32_t py, float& ux, float& uy);
void unitsToPixel(float ux, float uy, int32_t& px, int32_t& py);

// The graphics area (plot units of the whole window) and its user units.
void setAreaUnits(float ux1, float uy1, float ux2, float uy2);
void setWholeWindowArea();
// Lines, markers and text kept inside the graphics area while on.
void clipToArea(bool on);

// Pen: a move and a line to a pixel.
void moveToPixel(int32_t px, int32_t py);
void lineToPixel(int32_t px, int32_t py);
// One polyline through n pixel points.
void polylinePixels(const int32_t* px, const int32_t* py, int n);
// The outline of the rectangle between two pixel corners.
void rectanglePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Attributes.
void setColour(const RgbColour& c);
void setColourValue(int32_t packed);
int32_t currentColourValue();
// 0 solid, 1 dotted, 2 dashed.
void setLineType(int type);
void setLineWidth(int pixels);

// Clears the whole window to a colour for the diagram it then shows (no
// chart is laid over it); fills the whole graphics area.
void clearWindow(const RgbColour& c, PanelDiagram diagram);
void fillArea(const RgbColour& c);

// The text font as fractions of the graphics area's width and height.
void setFont(float widthFraction, float heightFraction);
// The font of the diagrams' labels, whose fractions give the character cell:
// the letters take 0.6 of its height.
void setDiagramFont(float widthFraction, float heightFraction);
// The text font by the height of its letters in pixels (6 at least).
void setTextHeightPixels(int heightPixels);
// Text whose baseline starts at a pixel or a plot-unit point.
void textAtPixel(int32_t px, int32_t py, std::string_view text);
void textAtUnits(float ux, float uy, std::string_view text);
// Labels that keep apart: a label placed through placeLabelAtPixels is
// written at the first of its places (pixels, best first) where it falls on
// no label placed before it since forgetPlacedLabels, or at its first place
// when none is free (not at all with orNone). labelLinePixels is the height
// of one text line of the current font, the step between such places.
void forgetPlacedLabels();
int labelLinePixels();
void placeLabelAtPixels(const std::vector<std::pair<int32_t, int32_t>>& places, std::string_view text,
                        bool orNone = false);
// A label that must read apart from every label placed before it: written
// at the first of its places where it keeps a blank's width from the labels
// beside it and a quarter of a line from those above and below, and no line
// placed through reserveLineRoom crosses it; where no place is so, it is
// not written (false).
bool placeLabelApart(const std::vector<std::pair<int32_t, int32_t>>& places, std::string_view text);
// Room (pixels, x0 < x1, y0 < y1) that labels placed after it keep clear of,
// as of a label placed there: a symbol drawn, or a panel still to come.
void reserveLabelRoom(double x0, double y0, double x1, double y1);
// Whether a box (pixels) meets no label, room or line placed so far.
bool roomIsFree(const PlacedLabelRoom& box);
// A line (pixels) that labels placed after it do not cross: a trace.
void reserveLineRoom(double x0, double y0, double x1, double y1);
// Collects the lines drawn in pixels while it lives, so that the labels
// drawn afterwards can keep clear of them (reserveLineRoom).
class LineCapture {
  public:
    LineCapture();
    ~LineCapture();
    LineCapture(const LineCapture&) = delete;
    LineCapture& operator=(const LineCapture&) = delete;
    // Each line from (x0, y0) to (x1, y1).
    std::vector<PlacedLabelRoom> lines() const;
};

// Width in pixels of a text in the current font, and the drawing's size in
// pixels (0 for both without a surface).
double textWidthPixels(std::string_view text);
void surfacePixels(int32_t& width, int32_t& height);

// Marker symbol of the given number (27, 28, 31, 32, 39, 40) centred on a
// pixel, or on a plot-unit point (at most largestPixels across: a legend
// beside small lines is drawn smaller).
void markerAtPixel(int symbol, int32_t px, int32_t py);
void markerAtUnits(int symbol, float ux, float uy, int largestPixels = 1 << 20);

}  // namespace kest::soundings
