// The listing of what the open grid file holds at the current forecast hour
// (dialog 102 "Grid File Contents"), and the file letter of an open file.
//
// The listing is written to the work file "TEMP.DAT" page by page (three
// heading lines at the top of every page, then the (parameter, level) pairs
// of the hour eight to a line, or for a probability file the meaning of each
// pair from "ENSPROB.DSP"), read back into the dialog's text and deleted.
#pragma once
#include <string>
#include <vector>

namespace kest {

// 0 listed and the display-state files rewritten; 1 they could not be
// written; 999 "TEMP.DAT" could not be opened (reported in a message box).
int MGRDLST();

namespace griddata {

// The one character that names file n in "FILn" words: "0" + n below 10,
// "A" + (n - 10) from 10 on.
char fileLetter(int n);

// The listing lines (72 columns each) for the open file, as MGRDLST writes
// them, for a page of pairsPerLine * linesPerPage pairs.
std::vector<std::string> inventoryListingLines(int linesPerPage);

}  // namespace griddata
}  // namespace kest
