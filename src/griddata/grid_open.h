// Opening grid files and the open-file table of the run.
//
// GRDOPN makes a grid file the open file: a new file (named on the history
// line after "OPEN", by the unattended run, or in the Open dialog) or a file
// opened earlier in the run (by CurrentFileNumber). It probes the file's
// version, checks its header, compares its grid with the grid in use, enters a
// new file in the open-file table, builds or reloads its inventory and checks
// that it holds the latitude field "ALAT" at " SFC".
//
// A failed open changes nothing: the previous file stays the active one with
// its header, inventory and projection, and the open-file table is as it was.
#pragma once
#include <cstdint>
#include <string>

#include "core/word.h"

namespace kest {

// Status: 0 opened, grid compatible; -1 opened on a grid of another size or
// type (plan area set up anew); -99 no "ALAT" field; 100 refused while a
// section is being defined; 999 failed; 9999 the name was "EXIT" or "X".
int GRDOPN(bool newFile, int32_t& NX, int32_t& NY);

// Lists the grid files opened in the run on the message area and in the log,
// marking the active one.
void LSTFIL();

// What shows the user which file is in use (the window's status bar). An
// open tells it as soon as the file's directory is read, so that it names
// the new file before the map of the plan area is drawn and waited on, and
// again when an open that got so far is undone. Bound at start-up; without
// a window nothing is shown.
class FileInUseShown {
  public:
    virtual ~FileInUseShown() = default;
    virtual void fileInUseChanged() = 0;
};

namespace griddata {
void bindFileInUseShown(FileInUseShown& shown);
// A file made current by the user (opened, or chosen by its number) that
// does not hold the forecast hour in use starts at its first hour: every
// field of it would otherwise be "NOT FOUND". The message rows and the log
// say so. Loops over the files (an ensemble) keep the hour as it is.
void startAtAnHourOfTheFile();
// File k of the open-file table has been written anew (another file now
// stands at its path) since the program last read it.
bool gridFileReplaced(int k);
// The message that says a file written anew is read again.
std::string replacedFileText(const std::string& name);
}  // namespace griddata

}  // namespace kest
