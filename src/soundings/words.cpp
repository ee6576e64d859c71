// The sounding words in the evaluator's word table: "SKEW" and "STUV"
// (SKEWT), "TEPH" (TEPHIGRAM) and "HODO" (HODOGRAPH). Each takes the whole
// command set: it reads its point from the command line, and the set ends
// without drawing the grid stack, with the command's status.
#include "soundings/words.h"

#include <string>

#include "griddata/state.h"
#include "language/word_registry.h"
#include "soundings/sounding_commands.h"

namespace kest::soundings {
namespace {

// The command line as its words and delimiters spell it.
std::string lineText(const CommandLineWords& line) {
    std::string s;
    for (size_t k = 0; k < line.words.size(); ++k) {
        s += line.words[k].str();
        if (k + 1 < line.words.size()) s.push_back(line.delims[k]);
    }
    return s;
}

WordOutcome soundingWord(WholeSetCall& call) {
    const Word w = call.set.words[0];
    std::string text = lineText(call.line);
    int32_t status = call.status;
    if (w == Word("SKEW"))
        SKEWT(text, 1, status);
    else if (w == Word("STUV"))
        SKEWT(text, 2, status);
    else if (w == Word("TEPH"))
        TEPHIGRAM(text, status);
    else
        HODOGRAPH(text, status);
    auto& fs = griddataState().fieldSelection;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    call.status = status;
    return WordOutcome::EndQuietly;
}

}  // namespace

void registerWords() {
    auto& r = language::wordRegistry();
    for (const char* w : {"SKEW", "STUV", "TEPH", "HODO"})
        r.wholeSetSecond.add(language::WordKey::word(w), soundingWord);
}

}  // namespace kest::soundings
