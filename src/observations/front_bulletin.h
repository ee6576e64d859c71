// Frontal-position bulletins: coded text giving, for one or more valid
// times, the highs and lows with their central pressures and the fronts and
// troughs as lists of positions. The reader takes the bulletin word by word
// and decodes one valid time into the FrontPositionTable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "griddata/line_file.h"

namespace kest {

// The next word of the bulletin (12 characters); a line without words gives
// the empty-line word (a carriage return and 11 blanks). At the end of the
// bulletin the word is left as it was and the reader status becomes -1.
void CWORD(LineFile& bulletin, std::string& word);
// Every character below 32 or above 127 becomes a blank.
void CLEANC(std::string& text);
// Splits text into at most maxWords words of wordLength characters; returns
// the number stored.
int MCTOKN(std::string_view text, int maxWords, int wordLength, std::vector<std::string>& words);
// The integer of a text; 0 for anything that cannot be read.
int32_t TXTINT(std::string_view text);
// Sets the flag from the first "HIGHS" line after "VALID": a first position
// of 7 digits is high resolution, of 4 or 5 digits regular; anything else
// leaves it. The bulletin is rewound afterwards.
void CHECKFRNTFILE(LineFile& bulletin, bool& highResolution);
// Decodes the valid time (hour, month, day) into the FrontPositionTable; true
// when a centre or front was read. READFNT takes regular positions
// (latitude in 2 digits, longitude in the rest, whole degrees), READFNTHR
// high-resolution ones (3 digits, the rest; tenths of degrees).
bool READFNT(LineFile& bulletin, int32_t hour, int32_t month, int32_t day);
bool READFNTHR(LineFile& bulletin, int32_t hour, int32_t month, int32_t day);

namespace observations {
// Clears the FrontPositionTable and starts the word reader afresh for a new
// bulletin.
void clearFrontPositions();
void startWordReader();
}  // namespace observations

}  // namespace kest
