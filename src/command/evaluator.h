// The command-set evaluator DOIT: evaluates one command set (one
// "&"-separated part of a command line, after alias expansion) on the grid
// stack, from its last word to its first, and has the result drawn.
//
// Whole-set words that stand first act on the set as a whole. Every other set
// is walked word by word: label words, evaluator settings, number arguments,
// setting words, stack commands, operator words (these three found in the
// word table, language/word_registry.h), and last of all parameter codes, which GRDGET fetches onto the
// stack. When the walk is done one grid is drawn as a scalar display, two grids as a vector display; three or
// more draw nothing. In a section mode the set is walked once per section level and hour and the top of the
// stack interpolated onto the section after each pass.
//
// The stack outlives the set: "LAST" and "LST" with a digit take earlier
// grids again, "CONT" hands the stack to the next set. A set that would need
// more slots than the stack (GridStackArea::kSize reals) or its 20 slot
// labels hold, or more words than the set holds, fails with a message.
#pragma once
#include <vector>

#include "language/command_types.h"

namespace kest {

// Evaluates the set (its words and delimiters, set.count of them; the set
// may grow when time and layer operators are expanded). line is the whole
// command line, for the label lines. statusIn is 1 while a macro runs.
// Returns 0 (evaluated, drawn or not) or 11 (failed, or a "CONT" set); a
// whole-set word may return the status of the routine it ran.
int DOIT(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx, int ny,
         EnsembleAccumulators& acc, int statusIn);

namespace command {
// The program's grid stack: empty at start, it grows to what a set can use
// on the grid it is evaluated on (fitGridStack, called by DOIT).
std::vector<float>& gridStack();
// Grows the stack to the 20 slots of an nx x ny grid, at most
// GridStackArea::kSize reals; the reals it gains are zero and what it held
// stays. A stack is never shrunk.
void fitGridStack(std::vector<float>& stack, int nx, int ny);

// A number word as its operators read it: the four characters as a real
// (blanks ignored; "12.5", "5", "-3", "1E2"); false when it is not one.
bool readNumberWord(Word w, float& value);
}  // namespace command

}  // namespace kest
