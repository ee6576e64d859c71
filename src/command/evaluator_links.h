// The routines of other subsystems (and of later parts of this one) that the
// command-set evaluator calls, held as replaceable entries. Each entry starts
// at the routine of that name (evaluator_links.cpp); where the routine is not
// written yet its name is served by a placeholder file that the owner
// replaces. Tests put their own entries in a case's CommandState
// (commandState().evaluatorLinks) to watch what the evaluator hands over.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "command/command_types.h"
#include "core/word.h"

namespace kest {

// How a word class or a whole-set word leaves the set.
enum class WordOutcome {
    NotTaken,             // not this class's word: the next class tries it
    Next,                 // done: go on with the next word to the left
    Fail,                 // the set fails (status 11); in a section pass the level pass ends
    EndWithReset,         // no drawing; the per-set settings are reset
    EndQuietly,           // no drawing, no reset
    Finish,               // return at once
    RestartSectionWords,  // the forecast file changed under a section: set the section up again
    ReturnToPlanView,     // the user left the section: back to the plan view, then on
};

// One word handed to the operator words of the evaluator (the words after
// the setting and stack words, before parameter codes).
struct OperatorWordCall {
    std::span<float> gridStack;
    int32_t nx = 0, ny = 0;
    int32_t& count;    // working grid count: slot count is the top
    int32_t maxSlots;  // slots that fit in the stack
    std::span<Word> setWords;
    std::span<char> setDelims;
    int32_t index;      // position of the word in the set (1-based)
    int32_t lastIndex;  // N, the last non-blank word
    Word word;
    std::array<Word, 20>& slotLabels;
    Word& displayStyleWord;
    int32_t startCount;  // the stack a "CONT" set left (the slot above it is free)
};

// The set as the whole-set words see it.
struct WholeSetCall {
    CommandSet& set;
    const CommandLineWords& line;
    std::span<float> gridStack;
    int32_t nx = 0, ny = 0;
    int32_t& lastIndex;  // N; the section set-ups may change it
    int32_t startCount;
    int32_t entryOverlayColour;
    int32_t& status;
};

struct EvaluatorLinks {
    // Field requests: the field of code into the first NX*NY values of slots.
    std::function<void(Word code, std::span<float> slots, int32_t nx, int32_t ny, int32_t& status)> GRDGET;
    // Scalar display of one grid ('M' plan view, 'X' section).
    std::function<void(float* grid, int nx, int ny, float cint, float secondInterval, Word style,
                       Word extrema, int unused, char mode)>
        DOQCON;
    // Vector display (u, v, latitude).
    std::function<void(float* u, float* v, float* lat, int nx, int ny, int npts, char mode, int& status)>
        VECTOR;
    // Setting words: status 0, 1000 (with the words consumed), 999 or 900.
    std::function<void(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t count,
                       std::span<Word> words, std::span<char> delims, int32_t index, int32_t& consumed,
                       int32_t& status)>
        FLGSET;
    // Stack commands: status 0, 1000, 998 or 1900.
    std::function<void(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, Word word,
                       int32_t& status)>
        GCMDS;
    std::function<WordOutcome(OperatorWordCall& call)> operatorWord;
    // Whole-set words: the first group, the section words, the return to the
    // plan view and the second group.
    std::function<WordOutcome(WholeSetCall& call)> wholeSetFirstGroup;
    std::function<WordOutcome(WholeSetCall& call)> sectionWords;
    std::function<WordOutcome(WholeSetCall& call)> planReset;
    std::function<WordOutcome(WholeSetCall& call)> wholeSetSecondGroup;
    // Map-constant field of the open grid ("ALAT", "ALON", ...).
    std::function<void(float* field, int32_t npts, Word code, int32_t& status)> MPFLTN;
    // Distance in metres of every point from (lat, lon); lats and lons are
    // the point fields, out may be lats.
    std::function<void(const float* lats, const float* lons, float lat, float lon, float* out, int32_t nx,
                       int32_t ny)>
        HDIST;
    std::function<void()> DUMPMP;
    std::function<void(int32_t nx, int32_t ny, int32_t mode)> STATIONID;
    std::function<void(int32_t nx, int32_t ny)> STATIONWX;
    std::function<void(std::span<float> gridStack, int32_t nx, int32_t ny, std::string& text,
                       int32_t& status)>
        PLOTFRONT;
    // Sections: interpolation of a grid into column `column`, level
    // `levelPass` of a section array, and the hole fillers of the value plots.
    std::function<void(const float* grid, int32_t nx, int32_t ny, int32_t column, int32_t levelPass,
                       float* out)>
        XSCOUT;
    std::function<void(float* values, int32_t columns, int32_t rows)> XLFTCL;
    std::function<void(float* values, int32_t columns, int32_t rows)> XBTMRW;
    // Title and label lines of the display just drawn.
    std::function<void(bool flag, std::span<const Word> words, std::string_view delims, int nwords,
                       float lat1, float lon1, float lat2, float lon2)>
        WRTLBL;

    EvaluatorLinks();
};

}  // namespace kest
