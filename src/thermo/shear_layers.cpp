// The choice of the shear layer.
#include "thermo/shear_layers.h"

namespace kest {

namespace {

// Reads the characters from index from through 3 as decimal digits, with any non-digit counting as
// 0. For example, " 850" from 0 gives 850, and H600 from 1 gives 600.
int digits(Word w, int from) {
    int v = 0;
    for (int i = from; i < 4; ++i) {
        const char c = w.at(i);
        v = 10 * v + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

// The start of an isentropic layer: the units digit 0 to 5 becomes 0, 6 to 9
// becomes 0 and carries into the tens, a carry out of the tens into the
// hundreds.
int isentropicStart(Word level1) {
    // Example: I296 carries the units into the tens and the tens into the hundreds, giving 300;
    // I307 gives 310 and I303 gives 300. The hundreds digit is raised only when it is 2 or 3.
    int h = level1.at(1) - '0', t = level1.at(2) - '0';
    const int u = level1.at(3) - '0';
    if (u >= 6) {
        if (t == 9) {
            t = 0;
            if (h == 2 || h == 3) ++h;
        } else {
            ++t;
        }
    }
    return 100 * h + 10 * t;
}

}  // namespace

ShearLayer thermo::chooseShearLayer(Word word, Word level1, Word level2, int32_t layerFlag,
                                    const std::array<int32_t, 2>& depths) {
    ShearLayer l;
    const bool storm = word.first2("SH") || word.first2("RM") || word.first2("LM") || word.first2("SR");
    if (storm && layerFlag == 0) {
        l.kind = ShearLayer::Kind::Height;
        l.bottom = 0.0;
        l.top = 6000.0;
    } else if (layerFlag == 1) {
        l.kind = ShearLayer::Kind::Height;
        l.bottom = depths[0];
        l.top = depths[1];
    } else if (level1.at(0) == 'I' && level2.at(0) == 'I') {
        l.kind = ShearLayer::Kind::Isentropic;
        l.bottom = isentropicStart(level1);
        l.top = digits(level2, 1);
    } else if (level1.at(0) == 'H' && level2.at(0) == 'H') {
        l.kind = ShearLayer::Kind::Height;
        l.bottom = 10.0 * digits(level1, 1);
        l.top = 10.0 * digits(level2, 1);
    } else {
        l.kind = ShearLayer::Kind::Pressure;
        l.bottom = digits(level1, 0);
        l.top = digits(level2, 0);
    }
    return l;
}

std::vector<int> thermo::isentropicShearLevels(Word level1, Word level2) {
    const int start = isentropicStart(level1), end = digits(level2, 1);
    std::vector<int> out;
    // The count uses integer division: start 300 and end 320 give 5 levels, 300 to 320 in steps of
    // 5. An end below the start gives no level, which GETSHEAR reports and returns 301.
    const int count = (end - start + 5) / 5;
    for (int k = 0; k < count; ++k) out.push_back(start + 5 * k);
    return out;
}

}  // namespace kest
