// What is done with saved pages after they were written: replaying a page's
// labels over the current display, the automatic page names, the list of
// saved pages, and the reading of pages in the older layout.
#pragma once
#include <string>
#include <string_view>

#include "core/word.h"

namespace kest {

// Replays the page NAME (while recording, the page being recorded): its
// label groups go into the label store and are drawn; the strokes are not
// drawn. Status 0 when the page held records, 1 otherwise. commandWord is
// the command processor's command word ("MENU" makes a missing menu page
// quiet).
void SEEPAG(std::string_view name, int& status, Word commandWord = Word("CMND"));
// The next free automatic page name "!" + three letters (!AAB to !ZZY, after
// the last one in use). Status 0, or 1 with a blank name when every name is
// taken ("NO FREE AUTOMATIC PAGE NAME" is shown).
void AUTONAM(std::string& name, int& status);
// Lists the saved pages on the message rows (message 113 as the title, then
// eleven names a row); "NO SAVED PAGES" when there are none.
void LSTSVG();
// Reopens a page in the older layout (pairs of 32-bit words, the pen code
// times 1000 plus the value in the first) for appending, restoring its label
// groups.
void RSTPRT(std::string_view name);
// Walks a to the first value of magnitude 1.0E-20 or more; no result.
void PRTCHK(const float* a, int n);

}  // namespace kest
