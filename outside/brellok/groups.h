// The shapes of the groups of a report, checked by scanning each character
// once: the reader of bulletins and the decoders share them. No check here
// calls itself or backtracks, so a group of any length costs its length.
#pragma once
#include <string_view>

namespace kest::brellok {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// n figures from `from` on.
inline bool digitsAt(std::string_view s, size_t from, size_t n) {
    if (s.size() < from + n) return false;
    for (size_t k = from; k < from + n; ++k)
        if (!isDigit(s[k])) return false;
    return true;
}

inline bool allDigits(std::string_view s) { return !s.empty() && digitsAt(s, 0, s.size()); }

// The value of figures known to be there (at most nine of them).
inline int figures(std::string_view s, size_t from, size_t n) {
    int v = 0;
    for (size_t k = from; k < from + n && k < s.size() && k < from + 9; ++k) v = v * 10 + (s[k] - '0');
    return v;
}

// A station identifier of four characters, a letter first ("KJFK", "K1A5").
inline bool isIcao(std::string_view g) {
    if (g.size() != 4 || !isUpper(g[0])) return false;
    for (size_t k = 1; k < 4; ++k)
        if (!isUpper(g[k]) && !isDigit(g[k])) return false;
    return true;
}

// The day and time group "171151Z".
inline bool isDayTime(std::string_view g) { return g.size() == 7 && digitsAt(g, 0, 6) && g[6] == 'Z'; }

// A group made of slashes only: a value an automatic station could not give.
inline bool allSlashes(std::string_view g) { return !g.empty() && g.find_first_not_of('/') == std::string_view::npos; }

}  // namespace kest::brellok
