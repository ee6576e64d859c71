// The status of a command set, decided in one place from what the set said.
// A set fails when its status word says it did not do what it was asked, or
// when it said an error (a message box of the error kind, an error on the
// message rows). A set that fails says why on the message rows, and the
// run keeps it with its reason: a run with a failed set does not end well.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "language/command_types.h"

namespace kest::command {

// What had been said when a set started.
struct SetStart {
    int errors = 0;
    int messages = 0;
};
SetStart setStarts();

// What ran for a set: each kind has its own status words for done.
enum class SetRan {
    FileWord,   // a file word (OPEN, BSMP, ...): 0 done, 9999 ends the program
    Words,      // the words of a set: 0 done
    Animation,  // an animation line: 0 done
    Text,       // a text or help page: its status word tells no failure
};

// What a set asks to be made besides the screen it draws on: a dump of its
// grids to GRIDS.OUT. A set that asked for one and made none has not done
// what it was asked, whatever its status word says. (A picture of "SAVS"
// and a page of "SAVE" say so themselves when they are not written.)
enum Product : unsigned {
    kNoProduct = 0,
    kDumpMade = 1u << 0,  // "DUMP": the grids in GRIDS.OUT
};

// What the set's words ask to be made.
unsigned productsAsked(const CommandSet& set);

// How a set ended: what ran and its status word.
struct SetEnd {
    SetRan ran = SetRan::Words;
    int status = 0;
    // The set made another grid file current: status 99 tells that the grid
    // changed size or type, and the change worked.
    bool fileChanged = false;
    // A member of an ensemble line before the last only adds to the
    // statistics: it ends without a picture, and has not failed.
    bool memberCollected = false;
    // The products the set asked for, and those it made.
    unsigned asked = kNoProduct;
    unsigned made = kNoProduct;
};

// Whether the set failed by how it ended: its status word says so, or it
// asked for a product it did not make.
bool statusFails(const SetEnd& end);

// Decides the set's status from how it ended and from what it said since
// start: an error of the table of texts said fails it, a notice does not.
// A failed set that said no reason on the message rows says there that it
// failed; the set and its reason are kept. True when failed.
bool decideSet(const SetStart& start, std::string_view setText, const SetEnd& end);

// A grid file opened for an unattended run: why it did not open, from its
// status (0 opened) and what it said since start; none when it opened.
std::optional<std::string> openFailure(const SetStart& start, int status);

// Whether the status a run's line ended with fails the run when none of its
// sets failed (0 done, 1 the program asked to end, 99 the grid changed).
bool lineStatusFails(int status);

// A line or set refused before its words ran: the reason is said as an
// error on row 2 and kept with the line.
void refuseLine(std::string_view lineText, std::string_view reason, int row = 2);

// A set's words as typed ("HGHT 500 SMTH").
std::string setText(const CommandSet& set);

// The set as the user typed it in the line typed: the ordinal-th set of the
// line (from 0, first to last), when it holds the set's words; the set's
// words otherwise (a line recalled or changed by an alias).
std::string typedSetText(std::string_view typed, int ordinal, const CommandSet& set);

}  // namespace kest::command
