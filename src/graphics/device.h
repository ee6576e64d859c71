// Graphics kernel, device layer: real pixel coordinates. Keeps the device
// attributes (line type and width, special lines, fills, special symbols),
// decodes line types into dash patterns, loads the special-line pattern
// table, and draws texts (escapes, layouts, boxes) through the driver layer's
// stroke fonts. Calls only the driver and hardware layers. Every routine
// returns its status, always 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kest {

// Copies the built-in dash patterns and loads "DATA\spclpatntbl.dat" into the
// special-line pattern table (cleared first; at most 50 entries are held).
void DINIT();

// Device line attributes; a type or width of 0 or less keeps the current one,
// a mode other than 1 or 2 keeps the current mode. The outputs return the
// attributes in effect.
int DSLINE(int32_t type, int32_t typeMode, int32_t width, int32_t widthMode, int32_t& typeOut,
           int32_t& typeModeOut, int32_t& widthOut, int32_t& widthModeOut);
// Special-line attributes: type, stroke and width taken when above 0,
// direction when not 0, size when above 0.0.
int DSSPLN(int32_t type, int32_t stroke, int32_t direction, float size, int32_t width, int32_t& typeOut,
           int32_t& strokeOut, int32_t& directionOut, float& sizeOut, int32_t& widthOut);
// Fill attributes: size taken when above 0.0, type when above 0.
int DSFILL(float size, int32_t type, float& sizeOut, int32_t& typeOut);
// Special-symbol size (taken when above 0.0) and width (when above 0).
int DSSPCL(float size, int32_t width, float& sizeOut, int32_t& widthOut);

// Polyline in real pixels, 3 pixels wide, smoothed by SmoothType once a
// special line has set SmoothDensity; longer than the line buffers (10,000
// points) it is drawn in pieces.
int DLINE(int n, const float* x, const float* y);
// Front: the special line whose type and width follow FrontCode (hundreds
// the kind, tens the size, units the variant); the special-line attributes
// are left as they were.
int DFRNT(int n, const float* x, const float* y);
// Special line (patterned line, or the arrow line of types 24 and 25) in
// SpecialLineWidth; nothing when that is 0 or less. Sets SmoothDensity to 1.
int DSPLN(int n, const float* x, const float* y);
// Special symbols at real pixel positions with position-slot offsets.
int DSPCL(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);

// One station-model symbol each, from the first element of the lists (n is
// set to 1): present weather, past weather, sky cover, pressure tendency.
int DWTHR(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
int DPWTH(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
int DSKY(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
         const int32_t* yOffset);
int DPTND(int& n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
// n wind arrows or barbs at real pixel positions; speed in knots, direction
// in meteorological degrees (where the wind comes from). A negative speed
// puts a barb's feathers on the other side; missing winds are skipped.
int DARRW(int n, const float* x, const float* y, const float* speed, const float* direction);
int DBARB(int n, const float* x, const float* y, const float* speed, const float* direction);

// Interpolating cubic spline with chord-length parameters through the n
// points (repeated points dropped): about density / CurveScale points per
// pixel of chord are inserted. Status 0, or -29 when more than 10,000 points
// would come out (then only nOut is written: the count that was too large).
// The first argument is not read.
int DSPLIN(int32_t unused, int n, const float* x, const float* y, float density, int& nOut, float* xOut,
           float* yOut);
// Catmull-Rom curve through the points first..last (0: the whole line):
// each segment gets trunc(density / scale * length) + 1 points and ends on
// its end point. Status 0, or -1 when more than maxPoints would come out (the
// points are then copied unchanged). xOut, yOut hold maxPoints points.
int CV_PRMT(int n, const float* x, const float* y, float density, int maxPoints, float scale, int first,
            int last, int& nOut, float* xOut, float* yOut);

// Text at the device position (x, y): the first count characters of text,
// with the escapes "\\" (a backslash) and "\ddd" (the character of octal
// code ddd) expanded, laid out by the units digit of TextBorder, boxed when
// its hundreds or tens digit is 2, and drawn line by line in the stroke font
// chosen by TextFont. Offsets are position slots, rotation in degrees. The
// colour comes from the colour code (0 or less: the overlay colour; 4, 5, 8:
// text colours of the symbol colours; 9: the hodograph layer colour; any
// other: the colour of the previous text). text is rewritten with the
// expanded text, blank-padded to its length (a single blank when empty).
int DTEXT(int32_t colourCode, float x, float y, std::string& text, int count, float rotation, int32_t xOffset,
          int32_t yOffset);

// Text symbol: a text in one of the boxed styles of the type (1 to 7, 10, 11,
// 13, 14; other types draw nothing) at the device position, handed to DTEXT
// with left justification. The real and the integer after the type are not
// read. count is read by type 7 only, which appends a "/" to its first count
// characters when the text holds none and draws at angle 0.
int ITXSY(int32_t type, float unusedReal, int32_t unusedInt, int32_t slotX, int32_t slotY, float angle,
          float x, float y, std::string_view text, int count);

}  // namespace kest
