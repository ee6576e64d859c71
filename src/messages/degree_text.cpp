// Degree texts: magnitudes with hemisphere letters. The letters (north,
// south, east, west) are those of the message services, filled from the
// message file at start.
#include "messages/degree_text.h"

#include <cmath>
#include <cstdlib>

#include "core/textio.h"
#include "messages/state.h"

namespace kest {
namespace {
// Indexes 0..3 into the letters north, south, east, west: for a latitude and
// a longitude text of each kind, the letter of a value >= 0 and of one below.
struct LetterPair {
    int positive, negative;
};
LetterPair pairFor(int32_t kind, int absLen) {
    const bool latitude = absLen == 5;
    if (latitude) return {0, 1};
    return kind == 2 ? LetterPair{2, 3} : LetterPair{3, 2};
}
}  // namespace

void RL2DEG(float value, int16_t len, int32_t kind, std::string& text, char& hemi) {
    const auto& letters = messagesState().hemisphereLetters;
    const int absLen = std::abs(int(len));
    double v = value;
    if (len < 0) {
        hemi = ' ';
    } else {
        LetterPair p = pairFor(kind, absLen);
        hemi = letters[size_t(v >= 0.0 ? p.positive : p.negative)];
        v = std::fabs(v);
    }
    if (len == 5 && v > 90.0) v = 90.0;
    if (len == 6 && v > 180.0) v = 180.0;
    const int width = len == 5 ? 5 : 6;
    const double n = std::nearbyint(v);
    if (std::fabs(v - n) < 0.01)
        text = core::fmtI((long long)n, width);
    else
        text = core::fmtF(v, width, 2);
}

void DEG2RL(int16_t len, std::string_view text, char hemi, int32_t kind, float& value, char& err) {
    const auto& letters = messagesState().hemisphereLetters;
    const int absLen = std::abs(int(len));
    std::string field(text.substr(0, std::min(text.size(), size_t(absLen))));
    field.resize(size_t(absLen), ' ');
    double v;
    if (field.find('.') == std::string::npos) {
        auto r = core::readI(field, 1, absLen);
        if (!r) return;
        v = double(*r);
    } else {
        auto r = core::readF(field, 1, absLen, 2);
        if (!r) return;
        v = *r;
    }
    err = '0';
    // South latitudes and east longitudes are negative whatever the kind: the
    // system's longitudes are west-positive.
    const bool latitude = absLen == 5;
    const char negativeLetter = latitude ? letters[1] : letters[2];
    const char positiveLetter = latitude ? letters[0] : letters[3];
    (void)kind;
    if (hemi == negativeLetter) {
        if (v > 0.0) v = -v;
    } else if (len > 0 && hemi != positiveLetter) {
        err = '1';
        v = 0.0;
    }
    value = float(v);
}

}  // namespace kest
