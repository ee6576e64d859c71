// The command line processor: the door from the main loop into the command
// language. One call takes one command line: it is read into the word
// layout, journalled, reformatted, kept in the history, run as a macro file
// when it calls one, split at "&" into command sets that run from the last
// to the first, and each set is handed to FINDIT and, when FINDIT declines
// it, to the evaluator.
#pragma once
#include <string>
#include <vector>

namespace kest {

// gridStack is handed on to the opener and the evaluator; nx and ny are the
// open grid's dimensions (in: they size the ensemble accumulators; out: set
// from the open file). commandLine (90 characters) is blanked on return.
// commandStatus in: the status of the previous line (non-zero: a one-second
// wait first); out: 0, 1 (history listed or shown), 10 (macro file not
// found), -99/999/9999 (from "OPEN"), the evaluator's status of the last set
// it ran, or 99 after an ensemble member reopened on another grid.
void DUFELMAR32(std::vector<float>& gridStack, int& nx, int& ny, std::string& commandLine,
                int& commandStatus);

namespace command {
// A typed line in upper case, as the command bar hands it on; only a line
// that opens a grid file by its path ("OPEN /data/runs/Good.qav", the word
// in any case) keeps the case of what follows the word, which names a file
// of the file system.
std::string typedLineInUpperCase(const std::string& line);
}  // namespace command

}  // namespace kest
