// Graphics kernel, driver layer: integer device pixels. Clipping to the
// device clip window, dashes, emulated line widths, polygon fills, the kinked
// arrow line, special-line runs and stroke text. Draws only through the
// hardware layer. Every routine returns its status, always 0.
#pragma once
#include <cstdint>
#include <string_view>

namespace kest {

// Clips the segment (x1, y1)-(x2, y2) to the clip window into the outputs;
// visible is false when no part of it lies inside.
int ICLIP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& cx1, int32_t& cy1, int32_t& cx2,
          int32_t& cy2, bool& visible);
// Clipped polyline in the current line type and width (nothing for n <= 1).
int ILINE(int n, const int32_t* x, const int32_t* y);
// Unclipped polyline in the current line type: dashes, dots and gaps, or solid.
int IDASH(int n, const int32_t* x, const int32_t* y);
// Unclipped solid polyline in the current width.
int IDRAW(int n, const int32_t* x, const int32_t* y);
// Polygon clipped to the window and filled (nothing for n <= 2).
int IFILL(int n, const int32_t* x, const int32_t* y);
// Kinked arrow from point 1 to point n (the points between are ignored).
int IKINK(int n, const int32_t* x, const int32_t* y);
// Clipped special line: every visible run goes to IPATLN (nothing for n <= 1).
int ISPLN(int n, const int32_t* x, const int32_t* y);
// One visible run of a special line.
int IPATLN(int n, const int32_t* x, const int32_t* y);

// Wind barb at (x, y): staff of length size toward the angle direction
// (degrees counterclockwise from +x), 50-knot pennants, 10-knot barbs and a
// 5-knot half barb on side +1 (right of the staff, direction - 70 degrees)
// or -1; a calm circle below 0.5 knots when style[2] is 1. Nothing when
// (x, y) lies outside the clip window. style: head style (1 outlined
// pennants), anchoring, calm rule.
int IBARB(int32_t x, int32_t y, float speed, float direction, int32_t side, const int32_t style[3],
          float size);
// Wind arrow at (x, y): shaft scale * speed / 2 long toward direction, head
// of head size (style[0] 2: filled, beyond the shaft end).
int IARRW(int32_t x, int32_t y, float speed, float direction, const int32_t style[3], float scale,
          float headSize);
// Arc about (x, y) from start to end degrees in segments pieces (at most
// 9,999 points); the first and last points are returned in ends (x first,
// y first, x last, y last). close appends the first point; fill fills it.
int IARC(int32_t x, int32_t y, float rx, float ry, int segments, float start, float end, float ends[4],
         bool fill, bool close);
// Circle outline of radius r with max(8, segments) segments.
int ICIRC(int32_t x, int32_t y, float r, int segments);

// Station-model symbols. A symbol stands at position slot (slotX, slotY)
// from (x, y); scale is device units per symbol unit.
// One stroke figure: codes[0] is the count, codes[1..] the stroke codes
// (|c| mod 10000 = 100 (X + 6) + (Y + 6); negative starts a stroke; 0 fills
// the stroke; |c| >= 10000 marks a width change). A width of 100 or more
// draws a halo of width / 100 + width % 100 in the background colour first.
int ISYMB(int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale, int32_t& width,
          const int32_t* codes, int32_t colour);
// Present weather (WMO 4677 codes 0..99 and the figures 103, 104, 105, 107,
// 201, 202, 203), past weather (WMO 4561 codes 3..9) and special symbols
// (0..50); other codes draw nothing.
int IWTHR(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale);
int IPWTH(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale);
int ISPCL(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale);
// Characteristic of pressure tendency (WMO 0200, 0..8) in the current
// colour, size long.
int IPTND(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float size);
// Sky-cover circle (WMO 2700 eighths; 9 sky obscured; any other code the
// missing mark M).
int ISKY(int32_t cover, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float size);
// Hatches the sector of the circle about (x, y) from start to end degrees
// with horizontal strokes from the centre column, leaving x gap pixels
// beside the centre column and y gap rows beside the centre row.
int IQUAD(int32_t x, int32_t y, float radius, int32_t start, int32_t end, int32_t xGap, int32_t yGap);

// Stroke text in font 1 (with lower-case glyphs) or font 2 (capitals only)
// at (x, y): slot offsets in position slots, angle in degrees
// counterclockwise, size in device units per cell unit. Codes 8, 10 and 13
// move back a cell, down a line and to the start of the line.
int ITEXT1(int32_t x, int32_t y, std::string_view text, int count, int32_t slotX, int32_t slotY, float angle,
           float size);
int ITEXT2(int32_t x, int32_t y, std::string_view text, int count, int32_t slotX, int32_t slotY, float angle,
           float size);
// Box behind a text block of the given columns and lines, shaped by the box
// code in TextBorder; the pentagons replace the colour with symbol colour 2.
int ITXBOX(float x, float y, int32_t slotX, int32_t slotY, int columns, int lines, int32_t& colour,
           float angle);

namespace graphics {
// The pixels the rectangular box of a one-angle text block of the given
// columns and lines takes at (x, y) (unrotated; justification as ITXBOX
// reads it), lower-left and upper-right.
void textBlockBox(float x, float y, int32_t slotX, int32_t slotY, int columns, int lines, double& x0, double& y0,
                  double& x1, double& y1);
// Offset in symbol units of position slot k (+4 for slot 1, -3 for slot -1)
// along x (cell width 7) or y (cell height 9).
int32_t slotOffsetX(int32_t k);
int32_t slotOffsetY(int32_t k);
// Nearest integer, halves away from zero.
int32_t roundHalfAway(double v);
}  // namespace graphics

}  // namespace kest
