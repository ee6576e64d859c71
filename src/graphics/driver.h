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
int ICLIP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2,
          bool& visible);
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
int ITXBOX(float x, float y, int32_t slotX, int32_t slotY, int columns, int lines, int32_t& colour, float angle);

// Offset in symbol units of position slot k (+4 for slot 1, -3 for slot -1)
// along x (cell width 7) or y (cell height 9).
int32_t slotOffsetX(int32_t k);
int32_t slotOffsetY(int32_t k);
// Nearest integer, halves away from zero.
int32_t roundHalfAway(double v);

}  // namespace kest
