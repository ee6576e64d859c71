// The label store and the label files.
//
// Label lines are not drawn directly: every labelled display stores its lines
// as one label group of the store "KESTLBL.DAT" (direct access, 136-byte
// records, little-endian), and all groups of the current picture are drawn
// together, each from its own text row, so that an overlay keeps the labels of
// the displays under it. Record 1 is the store header (CURRENT, PREVIOUS,
// COUNT); each group is a header record (NEXT, NLINES, ROW) followed by its
// line records (LENGTH, 132 characters of text).
//
// Beside the store: the pending user texts "KESTLBL.TMP" (words LTXn), the
// request log "KESTLBL.GRD" (one line per field request of a command set) and
// the user label table "USER\KESTLBL.USR" (user text, flight-level table).
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "griddata/request_log.h"

#include "core/word.h"
#include "output/state.h"

namespace kest {

// Start-up of all label files. Returns 0, or 1 when the request log or the
// store cannot be created (reported, the program goes on).
int LBINIT();

// Stores TEXT on label line LINE of the open group (LINE 0: no line; LINE < 0:
// copies the next label line record of the open page as line |LINE|). ROW > 0
// becomes the group's text row. A second text on a used line is appended after
// four blanks when APPEND is on and dropped otherwise. CLOSE closes the group
// (an empty group is not closed). Returns 0 or 1 (failure, reported; the store
// is left as it was at the failing access).
int SAVLBL(int line, int row, std::string_view text, bool append, bool close);

// Walks the store: MODE 1 starts at the first group, 2 starts the next group,
// 0 gives the next line (MODE is reset to 0). The line comes back in the
// record buffer of LabelState.
void GETLBL(int& mode, int& row, bool& lastGroup, bool& endGroup, bool& gotLine, int& groupRecord);

void REWLBL();   // empties the store: one empty open group
void RSETLBL();  // resets the switches, the pending texts and the requests
// Copies n label lines of the open page into the store as one closed group;
// nout is the number copied (fewer when the page ends inside the group).
void RSTLBL(int n, int row, int& nout, bool& flag);
// Copies the last closed group into the page being recorded (once).
void SVGLBL();

// Text words: "TXT" draws the words after the first on row LINE + 1, "LTX"
// keeps them as a pending text for label line LINE of the next display, "WRX"
// draws every label group of the store, "TRX" moves the pending texts into the
// open group. Words and delimiters are the command line's (word 1 first).
void SCRNTXT(std::string_view code, int& line, std::span<const Word> words, std::string_view delims,
             int nwords);

void CTMPLBL();
void STMPLBL(int line, std::string_view text);
// STATUS in: 1 start, 0 next. Out: 0 a line and more follow, -1 the last
// line, -2 nothing.
void GTMPLBL(int& status, int& line, std::string& text);

namespace output {
// The request lines after the first line, up to the first unreadable one.
std::vector<FieldRequest> readRequestLog();
}  // namespace output

}  // namespace kest
