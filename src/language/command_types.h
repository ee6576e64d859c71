// The word layout of command lines and command sets, shared by the command
// line processor, the evaluator and the animation player.
#pragma once
#include <array>
#include <vector>

#include "core/word.h"

namespace kest {

// One command line in its fixed layout: 16 four-character words, each
// followed by a delimiter (the 16th delimiter is not carried by the text form).
struct CommandLineWords {
    std::array<Word, 16> words{};
    std::array<char, 16> delims{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// One command set after alias expansion (CommandSetWords,
// CommandSetDelimiters, SetWordCount); word k is words[k-1].
struct CommandSet {
    static constexpr int kCapacity = 150;
    std::array<Word, kCapacity> words{};
    std::array<char, kCapacity> delims{};
    int count = 0;
    CommandSet() { delims.fill(' '); }
};

// The four NX x NY grids of the ensemble statistics, allocated for one call
// of the command line processor.
struct EnsembleAccumulators {
    std::array<std::vector<float>, 4> grids;
};

}  // namespace kest
