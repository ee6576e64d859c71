// The File menu's downloads: two levels of choice lists read from
// "GRIB\USER\", then the downloader BIN\TARVELD started with the name of a
// request file, without waiting for it.
//
// The category list of each kind of data (WAFSGDL.LST, REGGDL.LST, ...)
// leads, by the line number k chosen, to its selection list named by the
// list's prefix and k in three digits ("WAFSGDL.012"). The first eight
// characters of the chosen selection line are the request code; TARVELD is
// given the one argument code + ".DAT". A code is 1 to 8 letters, digits,
// "_" or "-": any other is refused ("INVALID DOWNLOAD REQUEST CODE").
// Lines whose first four characters are blank are headings: choosing one
// shows the list again. Cancel, or OK with no line chosen, ends the command.
#pragma once
#include <string>

namespace kest {

// The category list of the download menu command commandId.
void CREATEDLMENU1(int commandId);
// The selection list of category line `category` (from 1) of commandId, and
// the download.
void CREATEDLMENU2(int category, int commandId);

namespace app {
// Whether a request code (trailing blanks removed) may be handed on.
bool validRequestCode(const std::string& code);
}  // namespace app

}  // namespace kest
