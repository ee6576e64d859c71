// Word: the four-character, blank-padded code of the command language and of
// the grid files (parameter, level and model codes). Compared as one 32-bit
// value; the byte order is the file order (first character in the lowest byte).
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kest {

struct Word {
    uint32_t value = 0x20202020u;  // four blanks

    constexpr Word() = default;
    constexpr explicit Word(uint32_t v) : value(v) {}
    // Takes up to four characters of text, blank-padded on the right.
    Word(std::string_view s) { set(s); }
    Word(const char* s) { set(s ? std::string_view(s) : std::string_view()); }

    void set(std::string_view s) {
        char c[4] = {' ', ' ', ' ', ' '};
        for (size_t i = 0; i < 4 && i < s.size(); ++i) c[i] = s[i];
        value = fromBytes(c).value;
    }
    static Word fromBytes(const char* b) {
        return Word(uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16 |
                    uint32_t(uint8_t(b[3])) << 24);
    }
    char at(int i) const { return char((value >> (8 * i)) & 0xffu); }  // 0-based
    std::string str() const { return std::string{at(0), at(1), at(2), at(3)}; }
    bool isBlank() const { return value == 0x20202020u; }

    // Families of words are recognised by their first two or three characters.
    bool startsWith(std::string_view p) const {
        for (size_t i = 0; i < p.size() && i < 4; ++i)
            if (at(int(i)) != p[i]) return false;
        return true;
    }
    bool first2(std::string_view p) const { return p.size() >= 2 && startsWith(p.substr(0, 2)); }
    bool first3(std::string_view p) const { return p.size() >= 3 && startsWith(p.substr(0, 3)); }
    // Whether the word is one of the words of a list.
    bool isOneOf(std::initializer_list<const char*> list) const {
        for (const char* s : list)
            if (*this == Word(s)) return true;
        return false;
    }
    // The digit argument in the fourth character, or -1 when it is no digit.
    int digit4() const {
        char c = at(3);
        return (c >= '0' && c <= '9') ? c - '0' : -1;
    }

    friend constexpr bool operator==(Word a, Word b) { return a.value == b.value; }
    friend constexpr bool operator!=(Word a, Word b) { return a.value != b.value; }
    friend constexpr bool operator<(Word a, Word b) { return a.value < b.value; }
};

using ParameterCode = Word;
using LevelCode = Word;

}  // namespace kest
