// The calls through which the evaluator hands a word to its word classes
// (the operator words and the words acting on the whole set), and how a
// word leaves the set.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/word.h"
#include "language/command_types.h"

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

}  // namespace kest
