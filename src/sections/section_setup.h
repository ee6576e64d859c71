// The set-ups of cross sections (CRSSCTNSETUP) and time sections
// (TIMSCTNSETUP): the end points or the point, the levels and hours, the
// saved definition, the path and the shape of the section field, and for a
// new definition the drawing of the empty section, whose picture becomes the
// section background.
//
// Status: 0 a new section drawn; 1 re-entered (nothing drawn); 2 cancelled
// or not possible (the dispatcher returns to the plan view); 3 refused, the
// reason on the message rows (back to the plan view, and the set fails); 11
// the last command set of the frame could not be drawn.
#pragma once
#include <string>
#include <vector>

#include "core/word.h"
#include "language/command_types.h"

namespace kest {

inline constexpr int kSetUpRefused = 3;

int CRSSCTNSETUP(CommandSet& set, const CommandLineWords& line, int& lastWordCount);
int TIMSCTNSETUP(CommandSet& set, const CommandLineWords& line, int& lastWordCount);

namespace sections {

// The command sets that draw the frame of a new section: the records of
// USER\CROSSSECTION.DAT (USER\TIMESECTION.DAT), or the built-in sets when
// the file cannot be read.
std::vector<CommandSet> frameSets(bool timeSection);
// A record in the command-line layout (15 words each followed by its
// delimiter, then a 16th word) as a command set.
CommandSet setFromRecord(const std::string& record);

}  // namespace sections
}  // namespace kest
