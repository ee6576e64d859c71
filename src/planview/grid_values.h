// Grid-point values, box markers and extrema letters of a plan view or
// section, in the stroke font of the pen layer; and the minimum and maximum
// line of the setting words.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Writes the values of the nx x ny grid (style word "DAT..."), draws box
// markers ("BOX..."), or letters its extrema (extrema word "MXMN", "MAX..",
// "MIN..", "HILO", "HII..", "LOW.."). size A: the value size in plot units
// (negative: 0.01, and boxes of (|A| x 100 + 1) x the size); the offsets in
// grid spacings. interval is not read. Sets LabelDigitsCode to 0.
void PRTVAL(const float* grid, int nx, int ny, float interval, float size, float xOffsetFactor,
            float yOffsetFactor, Word style, Word extrema);

// One extrema letter ("L", "H", "X" or "N") with solid lines whatever the
// line type in force; x, y the lower-left corner in plot units.
void PLTMXN(float x, float y, float size, char letter);
void PLOTXN(float x, float y, float size, char letter);
// The box marker centred on (x, y): a rectangle with its diagonals and
// centre lines.
void PLTBOX(float x, float y, float boxSize);

// The minimum and maximum of the values not above 1.0E29 in columns i1..i2
// and rows j1..j2 on the next message row: "ARRAY MIN/MAX =" and the two.
void PRTMXN(std::span<const float> grid, int nx, int i1, int i2, int j1, int j2, int& status);

namespace planview {

// The letters an extrema word gives a maximum and a minimum (blank: none);
// false for a word that asks for no extrema.
bool extremaLetters(Word extrema, char& maximum, char& minimum);
// The value as drawn: scaled by the grid's largest magnitude (digits code
// 0), or shortened by the label-digits code.
double scaledValue(double v, double gridMinimum, double gridMaximum, int32_t digitsCode);

}  // namespace planview
}  // namespace kest
