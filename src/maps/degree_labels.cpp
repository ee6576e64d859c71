// Degree labels of the latitude/longitude net, drawn with a small stroke
// font of the sixteen characters "-+0123456789NSEW".
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/textio.h"
#include "maps/map_background.h"

namespace kest {
namespace {

// Each character: its stroke count, then its strokes. A stroke is one signed
// byte of magnitude 10 x (grid x) + (grid y) on a grid 0..6 wide and 0..8
// high; a negative byte moves, a positive one draws.
constexpr char kFontCharacters[] = "-+0123456789NSEW";
constexpr int8_t kFont[] = {
    2, -4,  44,                          // -
    4, -4,  44, -22, 26,                 // +
    5, -8,  48, 40,  0,  8,              // 0
    2, -20, 28,                          // 1
    6, -8,  48, 44,  4,  0,  40,         // 2
    7, -8,  48, 44,  4,  44, 40, 0,      // 3
    5, -8,  4,  44,  48, 40,             // 4
    6, -48, 8,  4,   44, 40, 0,          // 5
    5, -8,  0,  40,  44, 4,              // 6
    3, -8,  48, 40,                      // 7
    8, -8,  48, 44,  4,  44, 40, 0,  8,  // 8
    7, -4,  8,  48,  44, 40, 44, 4,      // 9
    4, -68, 60, 8,   0,                  // N
    6, -68, 8,  4,   64, 60, 0,          // S
    8, -68, 8,  4,   44, 4,  0,  60, 0,  // E
    5, -8,  0,  34,  60, 68,             // W
};

// The position in kFont of the stroke count of character c; -1 when the
// font has no such character.
int glyphOffset(char c) {
    int off = 0;
    for (int i = 0; kFontCharacters[i] != '\0'; ++i) {
        if (kFontCharacters[i] == c) return off;
        off += 1 + kFont[off];
    }
    return -1;
}

bool isHemisphereLetter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

}  // namespace

std::string maps::degreeLabelText(float value, int kind) {
    if (!std::isfinite(value)) return std::string(9, ' ');
    float v = std::fmod(value + 3600.0f, 360.0f);
    if (v < 0.0f) v += 360.0f;  // a value below -3600
    if (v > 180.0f) v -= 360.0f;
    const long a = std::lround(std::fabs(v));
    if (a == 0) return "        0";
    if (a == 180) return "      180";
    std::string t = core::fmtI(a * 10, 9);
    if (kind == 2)
        t.back() = v >= 0.0f ? 'W' : 'E';
    else
        t.back() = v >= 0.0f ? 'N' : 'S';
    return t;
}

void PLDGMP(float x, float y, float value, float size, int kind, int output) {
    const std::string text = maps::degreeLabelText(value, kind);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const std::string s = text.substr(first);
    const float c = std::fmax(size, 0.005f);
    const float sx = 0.15f * c;
    const float sy = 0.165f * c;
    float x0 = x - float(s.size()) * c / 2.0f;
    const float base = y - 0.165f * c;
    for (size_t i = 0; i < s.size(); ++i) {
        const int off = glyphOffset(s[i]);
        if (off >= 0) {
            for (int k = 1; k <= kFont[off]; ++k) {
                const int b = kFont[off + k];
                const int m = std::abs(b);
                const float px = x0 + float(m / 10) * sx;
                const float py = base + float(m % 10) * sy;
                const int pen = b < 0 ? 3 : 2;
                if (output == 1)
                    PLOTMP(px, py, pen);
                else if (output == 2)
                    PLOTMAPSELECT(px, py, pen);
            }
        }
        x0 += c;
        if (i + 1 < s.size() && isHemisphereLetter(s[i + 1])) x0 += 0.0225f * c;
    }
}

}  // namespace kest
