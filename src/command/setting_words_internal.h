// Shared by the files of the setting words (setting_words*.cpp): one call of
// FLGSET with the words around the current one, and the word groups the
// dispatch in setting_words.cpp tries in turn. Each group returns true when
// the word is its own (the call's status is then set) and false to let the
// dispatch go on.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

struct FlgsetCall {
    std::span<float> stack;
    int32_t nx = 0, ny = 0, gridCount = 0;
    std::span<Word> words;
    std::span<char> delims;
    int32_t n = 0;  // the current word's index (1-based)
    int32_t consumed = 0;
    int32_t status = 0;

    Word current, first, left, secondLeft;  // blank where the set has no such word
    std::array<char, 4> c{};                // the current word's characters
    std::array<int, 4> d{};                 // and their digit values
    std::array<char, 4> fc{};               // the first word's characters
    std::array<int, 4> fd{};

    // Word k of the set (1-based), blank outside the set.
    Word wordAt(int k) const { return k >= 1 && size_t(k) <= words.size() ? words[size_t(k - 1)] : Word(); }
    // The delimiter after word k, blank outside the set.
    char delimAt(int k) const { return k >= 1 && size_t(k) <= delims.size() ? delims[size_t(k - 1)] : ' '; }
    bool isDigit(int i) const { return d[size_t(i)] <= 9; }  // character i (0-based) is "0".."9"
    void handled(int st) { status = st; }
    // A keyword with `args` argument words to its right: when the keyword is
    // the set's first word and nothing is on the stack the set is complete;
    // otherwise the arguments are consumed and the walk goes on.
    void argumentRule(int args) {
        if (n == args + 1 && gridCount == 0) {
            status = 999;
        } else {
            consumed = args;
            status = 1000;
        }
    }
};

namespace command {
// Contour, style and display words (setting_words_style.cpp).
bool contourCountWord(FlgsetCall& c);  // first word "CNUM"
bool thinningWord(FlgsetCall& c);      // first word "THN?"
bool allPanelsWord(FlgsetCall& c);     // "ALWN"
bool statusTagWord(FlgsetCall& c);     // "STON", "STOF"
bool mapListWord(FlgsetCall& c);       // "MAP?"
// The C, G and L number words. "CINH" is no setting word: then true with
// status 0, which ends the dispatch.
bool contourNumberWord(FlgsetCall& c);
bool labelFormatWord(FlgsetCall& c);          // "5DGT", "DM+2", "SC-1", "MOD5"
bool displayStyleWord(FlgsetCall& c);         // vectors, lines, signs, contour styles, schemes
bool screenWord(FlgsetCall& c);               // "ERAS", "BKWT"
bool contourIntervalFromData(FlgsetCall& c);  // "CINT"
bool contourSmoothingWord(FlgsetCall& c);     // argument of "CNSM", "KSMO"
bool panelWord(FlgsetCall& c);                // "WIN1" .. "WIN4"
bool colourWord(FlgsetCall& c);               // "CLR?", "BKG?"

// Plan area, pages, pictures, section lists, waits and diagnostic choices
// (setting_words_area.cpp), tried at dispatch step `step`.
bool areaPageListWord(FlgsetCall& c, int step);
}  // namespace command

}  // namespace kest
