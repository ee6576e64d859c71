// String list and conversion routines of the graphics kernel (also used by the
// observation displays): lengths without trailing white space, blank removal,
// integer reading and writing, and splitting separated lists into texts or
// integers. Blanks, tabs and, where stated, NUL characters are white space.
// Routines that work on a copy look at the first 160 characters only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

constexpr int32_t kStringMissing = -9999;

// Length without trailing blanks, tabs and NULs (0 for an all-white string).
int ST_LSTR(std::string_view s, int& length);
// Every blank and tab removed.
int ST_RMBL(std::string_view s, std::string& out, int& length);
// Leading blanks, tabs and NULs removed, up to the last non-white character.
int ST_LDSP(std::string_view s, std::string& out, int& length);
// Leading white space removed and every run of blanks and tabs made one blank.
int ST_RXBL(std::string_view s, std::string& out, int& length);
// Integer value of the text: 0, or -2 with the value -9999 when it is none.
int ST_NUMB(std::string_view s, int32_t& value);
// The integer right-justified in 4 characters at the start of a blank field
// of fieldLength characters (at least 4); asterisks when it does not fit.
int ST_INCH(int32_t value, std::string& out, int fieldLength = 4);
// The integer without leading blanks; length of its digits and sign.
int ST_INLN(int32_t value, std::string& out, int& length);
// The real with 0..9 decimals, left-justified, without a trailing point.
int ST_RLCH(float value, int decimals, std::string& out);
// Items of a list separated by the first character of sep (a blank separator
// also reduces runs of blanks). items gets maxCount entries, each the item's
// text cut or blank-padded to itemLength, or the default. Status 0, or 1 when
// there were more items than maxCount.
int ST_CLST(std::string_view s, std::string_view sep, std::string_view dflt, int maxCount, int itemLength,
            std::vector<std::string>& items, int& count);
// The same with integer items: status 0, 1 for more items than maxCount, -3
// when an item is not an integer (that item keeps the default).
int ST_ILST(std::string_view s, std::string_view sep, int32_t dflt, int maxCount, std::vector<int32_t>& items,
            int& count);

}  // namespace kest
