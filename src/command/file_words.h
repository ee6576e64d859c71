// The grid-file word "OPEN" and the map-file word "BSMP", which act before
// the evaluator sees a command set.
#pragma once
#include <string>
#include <vector>

#include "language/command_types.h"

namespace kest {

// Takes the sets whose first word is a file word ("OPEN", "BSMP", found in
// the word table). Status below 0: not
// its set; 0 done; 999, 9999 or -99 from opening a grid file.
int FINDIT(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny);

// Opens a new grid file (named after "OPEN" in the newest history line, or
// chosen in the Open dialog), then writes the specification line and lists
// the file. Status 0, -99, 9999 or the opener's failure status.
int CMDOPEN(std::vector<float>& gridStack, int& nx, int& ny);

namespace command {
// "BSMP": takes the map name written after the word in its set (typed or
// a macro's line), asking in the command bar when there is none or the
// file does not open, and makes "DATA\<name>.MAP" the map background.
// Where nobody can be asked (an unattended run), a name missing or naming
// no map file is an error and the background stays as it was. False when
// the background was not set as asked.
bool chooseMapBackground(const CommandSet& set);
// The text after "BSMP" in its set: its words with the characters between
// them; the map name is its first 8 characters after the blanks before it.
std::string mapBackgroundArgument(const CommandSet& set);
}  // namespace command

namespace command {
// The file words' handlers in the word table: "OPEN" (CMDOPEN; a change of
// file under a section leaves the section word to the evaluator) and "BSMP".
int openWord(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny);
int mapBackgroundWord(CommandSet& set, std::vector<float>& gridStack, int& nx, int& ny);
}  // namespace command

}  // namespace kest
