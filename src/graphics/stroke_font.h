// The two stroke fonts of the driver layer's text. Each glyph is 18 integers:
// a stroke count n (at most 17) and n stroke codes. A code c = 10 X + Y
// addresses column X (1..5, left to right) and row Y (1..8 from the top; row
// 8 holds descenders) of a 7 x 9 character cell; a negative code starts a new
// stroke at its point, a positive code continues the stroke. Glyphs exist
// for codes 33 to 176; 127 to 175 hold no strokes. Font 1 has lower-case
// letters; font 2 draws every lower-case letter as its capital.
#pragma once
#include <array>
#include <cstdint>

namespace kest {

constexpr int kFirstGlyphCode = 33;
constexpr int kLastGlyphCode = 176;
constexpr int kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;
constexpr int kGlyphInts = 18;

using StrokeGlyph = std::array<int32_t, kGlyphInts>;
using StrokeFontTable = std::array<StrokeGlyph, kGlyphCount>;

// StrokeTextFont[0] is font 1, StrokeTextFont[1] font 2 (generated table).
extern const std::array<StrokeFontTable, 2> StrokeTextFont;

namespace graphics {
// The glyph of a character code in font 1 or 2; null for codes without one.
const StrokeGlyph* strokeGlyph(int font, int code);
}  // namespace graphics

}  // namespace kest
