/*
 * String helpers for fixed-field text: measuring trimmed length, removing or collapsing blanks,
 * reading integers, formatting numbers, and splitting separated lists into arrays of fixed size
 * with defaults. ST_RMBL and ST_LDSP work on at most the first 160 characters, and ST_RXBL and the
 * list readers build on them. Status 0 means success, -2 an unreadable or overflowing number, 1
 * more list items than slots, and -3 an unreadable integer item.
 */
#include "graphics/strings.h"

#include <algorithm>

#include "core/textio.h"

namespace kest {

namespace {

constexpr size_t kWorkLength = 160;  // working copies hold this many characters
constexpr size_t kNumberField = 12;  // integer texts are read from a field this long

bool blankOrTab(char c) { return c == ' ' || c == '\t'; }
// NUL also counts as white, so padding NULs are trimmed like blanks.
bool white(char c) { return c == ' ' || c == '\t' || c == '\0'; }

std::string_view work(std::string_view s) { return s.substr(0, std::min(s.size(), kWorkLength)); }

// Cuts s to exactly length characters or pads it on the right with blanks; a negative length gives
// an empty string.
std::string fitted(std::string_view s, int length) {
    std::string out(s.substr(0, size_t(std::max(length, 0))));
    out.resize(size_t(std::max(length, 0)), ' ');
    return out;
}

// Cuts the prepared list text at the separator.
std::vector<std::string_view> pieces(std::string_view text, char sep) {
    // Empty text gives no pieces; otherwise n separators give n + 1 pieces, so "1,,3" gives "1",
    // "" and "3".
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

std::string prepareList(std::string_view s, std::string_view sep, char& sepChar) {
    // An empty separator means a blank. With blanks, ST_RXBL trims the ends and collapses runs, so
    // several blanks part two items only once; with any other separator all blanks are removed, so
    // " 1 , 2" becomes "1,2".
    sepChar = sep.empty() ? ' ' : sep[0];
    std::string prepared;
    int len = 0;
    if (sepChar == ' ')
        ST_RXBL(s, prepared, len);
    else
        ST_RMBL(s, prepared, len);
    return prepared;
}

}  // namespace

// Only trailing blanks, tabs and NULs are left out of the length; leading ones count.
int ST_LSTR(std::string_view s, int& length) {
    size_t n = s.size();
    while (n > 0 && white(s[n - 1])) --n;
    length = int(n);
    return 0;
}

// Removes every blank and tab but keeps NULs.
int ST_RMBL(std::string_view s, std::string& out, int& length) {
    out.clear();
    for (char c : work(s))
        if (!blankOrTab(c)) out.push_back(c);
    length = int(out.size());
    return 0;
}

int ST_LDSP(std::string_view s, std::string& out, int& length) {
    const std::string_view w = work(s);
    size_t b = 0, e = w.size();
    while (b < e && white(w[b])) ++b;
    while (e > b && white(w[e - 1])) --e;
    out.assign(w.substr(b, e - b));
    length = int(out.size());
    return 0;
}

// Leading and trailing white is trimmed, then each run of blanks and tabs becomes one blank, so "a
// \t b" gives "a b".
int ST_RXBL(std::string_view s, std::string& out, int& length) {
    std::string lead;
    int n = 0;
    ST_LDSP(s, lead, n);
    out.clear();
    for (char c : lead) {
        if (blankOrTab(c)) {
            if (!out.empty() && out.back() == ' ') continue;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    length = int(out.size());
    return 0;
}

int ST_NUMB(std::string_view s, int32_t& value) {
    value = kStringMissing;
    std::string t;
    int len = 0;
    // Blanks anywhere are dropped, so "1 2" reads as 12.
    ST_RMBL(s, t, len);
    // More characters than the number field holds are no number (rather than
    // reading a cut-off part of them).
    if (t.empty() || t.size() > kNumberField) return -2;
    // One trailing point is accepted, so "12." reads as 12.
    if (t.back() == '.') t.pop_back();
    if (t.empty()) return -2;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
        if (t.size() == 1) return -2;
    }
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return -2;
        v = v * 10 + (t[i] - '0');
    }
    if (negative) v = -v;
    // At most 12 digits fit in int64, so only the int32 range check can fail, as for "3000000000".
    if (v < INT32_MIN || v > INT32_MAX) return -2;
    value = int32_t(v);
    return 0;
}

int ST_INCH(int32_t value, std::string& out, int fieldLength) {
    // The result is never shorter than 4 characters, even for a smaller fieldLength.
    out = fitted(core::fmtI(value, 4), std::max(fieldLength, 4));
    return 0;
}

int ST_INLN(int32_t value, std::string& out, int& length) {
    std::string f = core::fmtI(value, 10);
    int status = 0;
    // When the 10-character field holds '*', kStringMissing is formatted instead and -2 is
    // returned.
    if (f.find('*') != std::string::npos) {
        f = core::fmtI(kStringMissing, 10);
        status = -2;
    }
    ST_LDSP(f, out, length);
    return status;
}

int ST_RLCH(float value, int decimals, std::string& out) {
    std::string f;
    // A decimals value outside 0..9 gives the text of -9999.0 with one decimal.
    if (decimals < 0 || decimals > 9)
        f = core::fmtF(-9999.0, 20, 1);
    else
        f = core::fmtF(value, 20, decimals);
    int len = 0;
    ST_LDSP(f, out, len);
    // A trailing point is dropped from the trimmed text.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return 0;
}

int ST_CLST(std::string_view s, std::string_view sep, std::string_view dflt, int maxCount, int itemLength,
            std::vector<std::string>& items, int& count) {
    maxCount = std::max(maxCount, 0);
    // Every slot starts as the default, cut or padded to itemLength; an empty piece takes a slot
    // and leaves its default, so count includes empty pieces.
    items.assign(size_t(maxCount), fitted(dflt, itemLength));
    count = 0;
    char sepChar;
    const std::string prepared = prepareList(s, sep, sepChar);
    int status = 0;
    for (std::string_view piece : pieces(prepared, sepChar)) {
        // Pieces beyond maxCount are dropped and set status 1.
        if (count >= maxCount) {
            status = 1;
            continue;
        }
        ++count;
        if (!piece.empty()) items[size_t(count - 1)] = fitted(piece, itemLength);
    }
    return status;
}

int ST_ILST(std::string_view s, std::string_view sep, int32_t dflt, int maxCount, std::vector<int32_t>& items,
            int& count) {
    maxCount = std::max(maxCount, 0);
    items.assign(size_t(maxCount), dflt);
    count = 0;
    char sepChar;
    const std::string prepared = prepareList(s, sep, sepChar);
    int status = 0;
    for (std::string_view piece : pieces(prepared, sepChar)) {
        if (count >= maxCount) {
            status = 1;
            continue;
        }
        ++count;
        if (piece.empty()) continue;
        int32_t v = 0;
        // An unreadable item keeps the default and sets -3; a later excess piece still turns the
        // status to 1.
        if (ST_NUMB(piece, v) == 0)
            items[size_t(count - 1)] = v;
        else
            status = -3;
    }
    return status;
}

}  // namespace kest
