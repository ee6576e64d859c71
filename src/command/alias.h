// Aliases: a word that stands for up to 15 words. The aliases come from the
// shipped file "DATA\ALIAS.DAT" and then the user's "USER\ALIAS.USR" (read
// only when the shipped file exists), both read afresh for every command set,
// so edits take effect with the next set. Lines of 80 columns: the alias word
// (1-4), a delimiter (5, kept, not used), then 15 pairs of a word and its
// delimiter, ending at the first pair that is all blank.
#pragma once
#include <string>
#include <vector>

#include "core/word.h"
#include "language/command_types.h"

namespace kest {

// One alias and its replacement (0 to 15 words).
struct AliasEntry {
    Word word;
    char delimiter = ' ';
    std::vector<Word> words;
    std::vector<char> delims;
};

namespace command {
// Both alias files in file order (at most 10,000 lines from each).
std::vector<AliasEntry> loadAliases();
}  // namespace command

// Expands the aliases of the set words[0..count-1] in place, scanning from
// the last word to the first; replacement words are scanned too. A
// replacement that would pass capacity is refused with "Command line too
// long; no substitution", and an alias nested deeper than
// kMaxAliasDepth inside its own expansion is refused with "Alias nested too
// deep; no substitution": either way the word stays in the set.
inline constexpr int kMaxAliasDepth = 10;
void ALIAS(Word* words, char* delims, int capacity, int& count);
void ALIAS(CommandSet& set);

}  // namespace kest
