// Changing the active grid file among the files opened in the run: the words
// "FI+n", "FI-n", "FILn", "FInn" and "SFIL" (which asks for one of them).
#pragma once
#include "core/word.h"

namespace kest {

// Makes the file the word names current and opens it again, then writes the
// specification line and lists the file. Status: 0 changed (or already
// current: nothing is done), 99 changed to a grid of another size (the open
// reported -1), the open's status when it failed (the previous file stays
// current), 999 for a word that is not a file step (reported on row 1), or
// the listing's status. nx, ny: the current window's size in every case.
int REOPEN(Word word, int& nx, int& ny);

namespace command {

// The file number a file-step word selects from file `current`, held within
// 1..99; 0 when the word is not a file step.
int fileStepTarget(Word word, int current);

// The file steps' entries in the word table.
void registerFileStepWords();

}  // namespace command
}  // namespace kest
