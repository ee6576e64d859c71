/*
 * Puts level codes into bottom-up order and turns hour and level codes into numbers. Each ordering
 * routine clips its input to n entries with firstN and places codes through one Appender. The
 * Appender blanks the output span and counts what it places. The append helpers run surface, then
 * boundary layer, then pressures, so that call order is the vertical order of the result. Once the
 * output is full, later codes are dropped. INTFHR, FLPLVL and FNDLVL are conversions that do not
 * use these helpers.
 */
#include "griddata/level_order.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"

namespace kest {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first n entries of the input, n clipped to the list.
std::span<const LevelCode> firstN(std::span<const LevelCode> levels, int n) {
    // n of 0 or less gives an empty span, and n past the list is clipped: n = 5 over 3 codes gives
    // all 3.
    const size_t m = n > 0 ? std::min(size_t(n), levels.size()) : 0;
    return levels.first(m);
}

// Reads an integer from characters of a code: blanks are ignored, a sign may
// come before the digits, and at least one digit is needed.
bool readCodeNumber(LevelCode code, int from, int to, int& value) {
    int v = 0, sign = 1;
    bool digits = false, signSeen = false;
    for (int i = from; i <= to; ++i) {
        const char c = code.at(i);
        if (c == ' ') continue;
        // One sign is accepted, and only before the first digit: "-12" reads -12, while "1-2"
        // fails.
        if ((c == '-' || c == '+') && !digits && !signSeen) {
            signSeen = true;
            if (c == '-') sign = -1;
        } else if (isDigit(c)) {
            digits = true;
            v = v * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (!digits) return false;
    value = sign * v;
    return true;
}

// The pressure of a pressure-level code from 1 to 1000 hPa, or false.
bool orderablePressure(LevelCode code, int& p) {
    const char first = code.at(0);
    // Codes starting with one of these letters are never pressures, even when digits follow them.
    if (std::string_view("SYHIMBZU").find(first) != std::string_view::npos) return false;
    // The fourth character must be a digit, so right-justified codes such as " 850" pass.
    if (!isDigit(code.at(3))) return false;
    if (!readCodeNumber(code, 0, 3, p)) return false;
    return p >= 1 && p <= 1000;
}

// The layer number 1 to 200 of a boundary-layer code, or false.
bool boundaryLayer(LevelCode code, int& k) {
    if (code.at(0) != 'B') return false;
    // Characters 2 to 4 are read with blanks skipped, so "B015" and "B 15" both give 15.
    if (!readCodeNumber(code, 1, 3, k)) return false;
    return k >= 1 && k <= 200;
}

struct Appender {
    std::span<LevelCode> out;
    int count = 0;
    // Entries past the final count stay blank LevelCode() values.
    explicit Appender(std::span<LevelCode> o) : out(o) { std::fill(out.begin(), out.end(), LevelCode()); }
    bool full() const { return size_t(count) >= out.size(); }
    bool add(LevelCode c) {
        if (full()) return false;
        out[size_t(count++)] = c;
        return true;
    }
};

int appendSurface(std::span<const LevelCode> in, Appender& a) {
    int found = 0;
    for (LevelCode c : in)
        if (c == LevelCode(" SFC") && a.add(c)) ++found;
    return found;
}

int appendBoundaryLayer(std::span<const LevelCode> in, Appender& a) {
    std::vector<std::pair<int, LevelCode>> bl;
    for (LevelCode c : in) {
        int k = 0;
        if (boundaryLayer(c, k)) bl.emplace_back(k, c);
    }
    // Ordering is by layer number only, and the sort is stable, so duplicates keep their input
    // order.
    std::stable_sort(bl.begin(), bl.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    int found = 0;
    for (const auto& e : bl) {
        // Always three digits: layer 5 is "B005", the code the file holds.
        std::string s =
            "B" + std::string(e.first < 100 ? "0" : "") + (e.first < 10 ? "0" : "") + std::to_string(e.first);
        // Each code is rebuilt from its number, so an input of "B 15" is placed as "B015".
        if (a.add(LevelCode(s))) ++found;
    }
    return found;
}

// Appends the pressure levels from 1000 hPa up, each as its pressure
// right-justified in four columns; optionally only section levels (third
// character "0" or "5") and at most maxLevels of them.
void appendPressures(std::span<const LevelCode> in, Appender& a, bool sectionOnly, int maxLevels,
                     std::span<int32_t> pressures) {
    std::vector<int> ps;
    for (LevelCode c : in) {
        int p = 0;
        if (!orderablePressure(c, p)) continue;
        if (sectionOnly && c.at(2) != '0' && c.at(2) != '5') continue;
        ps.push_back(p);
    }
    // Higher pressure is lower in the air, so descending order is bottom up: 1000, 850, 500.
    std::stable_sort(ps.begin(), ps.end(), std::greater<int>());
    int taken = 0;
    for (int p : ps) {
        if (taken >= maxLevels) break;
        // The slot is taken before add, because add advances count; pressures[slot] then matches
        // ordered[slot].
        const int slot = a.count;
        if (!a.add(LevelCode(core::fmtI(p, 4)))) break;
        if (size_t(slot) < pressures.size()) pressures[size_t(slot)] = p;
        ++taken;
    }
}

}  // namespace

int griddata::levelDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 9999;
}

void ORDERLEVEL(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered, int& count,
                int& surfaceCount) {
    const auto in = firstN(levels, n);
    Appender a(ordered);
    // Several " SFC" entries are all placed but together add only 1 to surfaceCount.
    surfaceCount = appendSurface(in, a) > 0 ? 1 : 0;
    surfaceCount += appendBoundaryLayer(in, a);
    appendPressures(in, a, false, kLevelListSize, {});
    count = a.count;
}

void ORDERLEVELSFC(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered, int& count) {
    const auto in = firstN(levels, n);
    Appender a(ordered);
    appendSurface(in, a);
    appendPressures(in, a, false, kLevelListSize, {});
    count = a.count;
}

void ORDERLEVELNONBL(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered,
                     std::span<int32_t> pressures, int& count, int displayKind) {
    const auto in = firstN(levels, n);
    Appender a(ordered);
    std::fill(pressures.begin(), pressures.end(), 0);
    const bool section = displayKind == kDisplayCrossSection || displayKind == kDisplayTimeSection;
    // A section keeps at most 24 levels; otherwise the cap is the full list size.
    appendPressures(in, a, section, section ? 24 : kLevelListSize, pressures);
    count = a.count;
}

void ORDER2(std::span<int16_t> list, int n) {
    const size_t m = n > 0 ? std::min(size_t(n), list.size()) : 0;
    // Selection sort: pass i swaps the smallest of entries i..m-1 into place, and the last entry
    // needs no pass.
    for (size_t i = 0; i + 1 < m; ++i) {
        size_t lo = i;
        for (size_t k = i + 1; k < m; ++k)
            if (list[k] < list[lo]) lo = k;
        std::swap(list[i], list[lo]);
    }
}

void INTFHR(Word hourCode, int16_t& hour, int& kind) {
    kind = 999;
    if (hourCode == Word("ANAL")) {
        hour = -1;
        kind = 0;
        return;
    }
    if (hourCode == Word("INIT")) {
        hour = 0;
        kind = 0;
        return;
    }
    if (hourCode == Word("GUES")) {
        hour = -3;
        kind = 0;
        return;
    }
    if (hourCode == Word("GES6")) {
        hour = -6;
        kind = 0;
        return;
    }

    // Find where the number starts.
    int start = -1, k = 999;
    // 'F' starts a kind 0 number after it; '-' within the first three places, or a digit after the
    // first, starts a kind 1 number. " 12 " gives start 1, kind 1; "12  " returns with kind 999.
    for (int i = 0; i < 4 && start < 0; ++i) {
        const char c = hourCode.at(i);
        if (c == ' ') continue;
        if (c == 'F') {
            start = i + 1;
            k = 0;
        } else if ((c == '-' && i <= 2) || (isDigit(c) && i >= 1)) {
            start = i;
            k = 1;
        } else {
            return;  // any other character, or a digit in the first place
        }
    }
    if (start < 0) return;  // all blanks

    int v = 0;
    bool negative = false;
    // A '-' anywhere sets the sign, and blanks inside are skipped, so " 1 2" gives 12 and " -3 "
    // gives -3.
    for (int i = start; i < 4; ++i) {
        const char c = hourCode.at(i);
        if (c == '-')
            negative = true;
        else if (c == ' ')
            continue;
        else if (isDigit(c))
            v = v * 10 + (c - '0');
        else
            return;
    }
    hour = int16_t(negative ? -v : v);
    kind = k;
}

void FLPLVL(LevelCode code, float& value) {
    const char first = code.at(0);
    if (!(first == ' ' || isDigit(first))) {
        value = kMissing;
        return;
    }
    static constexpr float kWeight[4] = {1000.0f, 100.0f, 10.0f, 1.0f};
    float v = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const char c = code.at(i);
        // The digit values are weighted by position: " 500" gives 5 × 100 = 500, and "10A0" gives
        // 1000 + 10 × 10 = 1100.
        if (c != ' ') v += kWeight[i] * float(griddata::levelDigitValue(c));
    }
    value = v;
}

void FNDLVL(float value, std::span<const float> levels, int n, int& index) {
    const int m = int(std::min<size_t>(n > 0 ? size_t(n) : 0, levels.size()));
    if (m < 1) {
        index = 0;
        core::logLine("FNDLVL: value = " + core::fmtF(value, 10, 2) + "  no levels");
        return;
    }
    // k: the first entry (1-based) below the value; the last when none is.
    int k = m;
    // Only the first m - 1 entries are tested. Example: for levels 1000, 850, 700 and value 800,
    // no tested entry is below 800, so k stays 3.
    for (int i = 1; i <= m - 1; ++i)
        if (levels[size_t(i - 1)] < value) {
            k = i;
            break;
        }
    // A value above the first entry's pressure maps to index 1.
    if (k == 1) {
        index = 1;
    } else {
        const float below = value - levels[size_t(k - 1)];
        const float above = levels[size_t(k - 2)] - value;
        // Continuing the example, below = 100 and above = 50, so index 2 (850) is chosen. On a tie
        // k is kept, which is the lower pressure.
        index = below > above ? k - 1 : k;
    }
    core::logLine("FNDLVL: value = " + core::fmtF(value, 10, 2) + "  index = " + std::to_string(index) +
                  "  level = " + core::fmtF(levels[size_t(index - 1)], 10, 2));
}

}  // namespace kest
