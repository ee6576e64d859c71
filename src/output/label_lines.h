// Display label lines: after a display is drawn, WRTLBL turns the label
// requests of its command set into label lines, adds the definition block
// (field and file, run date and command words, statistics), stores them as one
// label group, copies the group into the page being recorded, draws every
// group of the picture and shows the ensemble probability line.
//
// The texts themselves are composed by the pure functions below, from the
// values they are given.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/word.h"
#include "output/label_inputs.h"
#include "output/state.h"

namespace kest {

namespace output {
// --- Statistics line -------------------------------------------------------

// A statistic as F9.2 when |v| <= 1E-20 or when 0.1 <= |v| and
// -10000 < v < 100000, otherwise as E9.2.
std::string statisticValueText(float v);
// The 13-character version tag, "--N/X/MN/SD=" and minimum, maximum, mean
// and standard deviation, each directly after the text before it.
std::string statusLineText(std::string_view versionTag, const LabelGridStatistics& s);

// --- Request lines ---------------------------------------------------------

// Which label lines a display gets: 1 the request lines, 2 none (an overlay
// repeating the labels of the display under it), 3 the note that the
// requests cannot be shown.
int labelLineMode(bool requested, bool joined, bool last, bool carry, bool same, bool have);
}  // namespace output

// Everything the text of one request code is made from.
struct RequestTextContext {
    std::array<std::string, 12> captions{};  // [1..11], trimmed
    FieldRequest saved;                      // the field the labels name
    int crossSectionMode = 1, timeSectionMode = 1;
    float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    Word station1, station2;
    std::string gridFileName;  // 45 characters, of the saved file number
    Word modelId;
    std::string userText;
    const LabelState* flightLevels = nullptr;  // the flight-level table
    std::string noFlightLevelText;             // text when a level has none
    // Date text of (mode, hour): the valid or run time.
    std::string (*dateText)(int mode, int hour) = nullptr;
};
namespace output {
// The 90-character line of one request code (blank for the control codes and
// for requests that do not apply).
std::string requestLineText(std::string_view code, const RequestTextContext& c);
// The note of mode 3: the text, ":  " and the codes, each followed by a blank.
std::string unshownRequestsText(std::string_view note, const LabelState& ls);

// Latitude and longitude as the label lines show them ("45N", "100W").
std::string latitudeLabel(float latitude);
std::string longitudeLabel(float longitude);
}  // namespace output

// --- Definition block -----------------------------------------------------

// The part of a grid file name shown: characters start to end of the first
// 40 (start 1, end the trimmed length).
void GETFNAM(std::string_view name, int& start, int& end);
namespace output {
// File number n as one character: "0".."9", then "A" on (n 10 and up).
char fileNumberCharacter(int n);
}  // namespace output

struct DefinitionLineInputs {
    Word modelId;
    LabelFieldSelection selection;
    LabelSectionState section;
    float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    int fileNumber = 1;
    std::string fileName;  // as stored in the open-file table
};
namespace output {
// Definition line 1: model, level or section position, hours, file.
std::string definitionLine1(const DefinitionLineInputs& d);
// Definition line 2: run date and time, then nwords command words with their
// delimiters.
std::string definitionLine2(const RunTime& run, std::span<const Word> words, std::string_view delims,
                            int nwords);

// --- Ensemble probability line ---------------------------------------------

// The probability line of kind 1 (below the lower limit), 2 (above the upper
// limit) or 3 (between); empty for any other kind.
std::string ensembleLineText(int kind, float v1, float v2);
}  // namespace output

// --- The routines -----------------------------------------------------------

// FLAG false: the command set holds "NLBL" (no label lines, no definition
// block, no drawing of the label groups). WORDS and DELIMS: the command line
// (word 1 first); NWORDS the words quoted in definition line 2 (13). LAT1,
// LON1, LAT2, LON2: the two ends of a cross section, or a time section's
// point and its first and last forecast hour.
void WRTLBL(bool flag, std::span<const Word> words, std::string_view delims, int nwords, float lat1,
            float lon1, float lat2, float lon2);
void WRTDEF(std::span<const Word> words, std::string_view delims, int nwords, float lat1, float lon1,
            float lat2, float lon2, int row);
// MODE 1 writes the statistics line on the message line; any other mode
// stores it as label line 3 with the given append and close switches.
void WRTSTS(bool append, bool close, int mode);

}  // namespace kest
