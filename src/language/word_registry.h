// The table through which the evaluator finds the handler of a word. Each
// folder registers its own words at start-up (its `registerWords()` in
// <folder>/words.cpp); the evaluator asks the classes in its fixed order and
// hands a word that no class takes on to the field requests.
//
// An entry is a whole word ("SFHR"), a prefix ("C" followed by digits, "LV+"
// followed by digits, or a prefix with any rest), or the whole class (words
// recognised only by their neighbours, as most setting words are). A word
// finds its exact entry first, then the longest prefix that fits, then the
// class entry; a handler may still decline the word.
//
// Registering is idempotent: the same handler for the same entry again
// changes nothing (start-up runs before every test case). A different handler
// for an entry that is already taken is refused and logged, so neither of
// two handlers of one word silently wins; the first one stays.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/word.h"
#include "language/command_types.h"
#include "language/word_classes.h"

namespace kest::language {

// Which words an entry stands for.
struct WordKey {
    enum class Kind { Whole, Prefix, Class };
    Kind kind = Kind::Class;
    std::string text;          // the word, or the prefix (one to three characters)
    bool digitsAfter = false;  // a prefix: the rest of the word is digits (trailing blanks allowed)

    static WordKey word(std::string_view w);
    static WordKey prefix(std::string_view p, bool digitsAfter = false);
    static WordKey wholeClass();

    bool matches(Word w) const;
    bool operator==(const WordKey&) const = default;
    std::string describe() const;
};

// The calls of the word classes.
// A file word, the first word of a set, taken before the evaluator: status
// below 0 when it leaves the set to the evaluator.
using FileWordHandler = int (*)(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny);
// A label word: a label request of the display, made once per set.
using LabelWordHandler = void (*)(Word word);
// A setting word: FLGSET's contract (command/flgset.h).
using SettingWordHandler = void (*)(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t gridCount,
                                    std::span<Word> words, std::span<char> delims, int32_t index,
                                    int32_t& consumed, int32_t& status);
// A stack word: GCMDS's contract (command/stack_commands.h).
using StackWordHandler = void (*)(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count,
                                  Word word, int32_t& status);
// An operator word; NotTaken hands the word on to the field requests.
using OperatorWordHandler = WordOutcome (*)(OperatorWordCall& call);
// A word acting on the whole set, found by the set's first word.
using WholeSetHandler = WordOutcome (*)(WholeSetCall& call);

template <class Handler>
struct WordTable {
    struct Entry {
        WordKey key;
        Handler handler = nullptr;
    };
    std::vector<Entry> entries;

    // False (and a log line) when the entry has another handler already.
    bool add(const WordKey& key, Handler handler);
    // The handler for w, or nullptr when no entry fits.
    Handler find(Word w) const;
};

struct WordRegistry {
    WordTable<FileWordHandler> fileWords;        // "OPEN", "BSMP"
    WordTable<LabelWordHandler> labelWords;      // first in the word walk
    WordTable<SettingWordHandler> settingWords;  // after the evaluator's own settings
    WordTable<StackWordHandler> stackWords;      // after the setting words
    WordTable<OperatorWordHandler> operatorWords;
    // The whole-set words, asked at four points of a call, in this order.
    WordTable<WholeSetHandler> wholeSetFirst;   // animation and resolution words
    WordTable<WholeSetHandler> sectionWords;    // cross and time sections
    WordTable<WholeSetHandler> planReset;       // back to the plan view
    WordTable<WholeSetHandler> wholeSetSecond;  // soundings, exports, steps
};

// The program's one table, filled at start-up.
WordRegistry& wordRegistry();

}  // namespace kest::language
