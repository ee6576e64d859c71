// Label words of the command language. Each label word of a command set
// (LTMn, LPLn, LFLn, LLLn, LSNn, LLNn, LDNn, LMNn, LFOn, LFDn, LWTn, "LNDF",
// "LDEF") becomes a request of three letters and a line number, kept for the
// display the set draws; CLBLFLG empties the requests and the request log.
#pragma once
#include <string>
#include <string_view>

namespace kest {

namespace output {
// Why a request cannot be stored (count already stored, display modes of the
// cross and time section), or an empty text when it can.
std::string labelRequestRefusal(int storedCount, std::string_view code, int crossSectionMode,
                                int timeSectionMode);
}  // namespace output

// Stores the request (code of three letters, line 1 to 29) or shows on text
// row 0 why not, with a 3-second wait.
void LBLCMD(std::string_view code, int line);

// Clears the requests, the logged and last-grid flags and the pending-text
// flag, and restarts the request log.
void CLBLFLG();

}  // namespace kest
