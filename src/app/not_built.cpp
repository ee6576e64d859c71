// Stand-ins for the routines of parts of the program that are not built yet.
// Each one writes to the log that its part is not built and answers as a
// routine with nothing to do would; the change that builds the part deletes
// its stand-in here (a routine defined twice fails the build).
//
// | routine             | replaced by                                     | meanwhile the user sees |
// |---------------------|-------------------------------------------------|----------------------------------------------|
// | HDIST               | the distance field ("DIST")                     | a missing grid; "NO DATA" for the
// set        | | STATIONID           | station identifiers over the map ("STID")       | the map without
// stations                     | | STATIONWX           | station models over the map ("STWX")            |
// the map without station models               | | PLOTFRONT           | fronts from the frontal bulletin
// ("FRNT")       | the map without fronts                       | | XSCOUT              | cross and time
// sections                         | a section picture of missing values          | | XLFTCL, XBTMRW      |
// the value plots of sections                     | holes left unfilled                          | |
// evaluateOperatorWord| operator words: level, hour and file steps,     | the word is taken as a field name
// and gives  | |                     | diagnostics, winds and kinematics               | "NO DATA FOR
// CNTR/VCTR"                      | | GCMDS               | grid-stack words (listings, statistics, copies) |
// the same                                     | | wholeSetFirstGroup  | animation, resolution and saved-map
// words       | the word is taken as a field name            | | sectionWords        | cross- and
// time-section words                   | the word is taken as a field name            | | planReset | the
// return from a section to the plan view      | "PLAN", "TSCT", "XSCT" end the set quietly   | |
// wholeSetSecondGroup | soundings, hodographs, exports, trajectories    | the word is taken as a field name |
// | VECTOR              | wind arrows, barbs and streamlines              | no arrows; the log names the call
// | | kitContours         | colour-graded and filled contours               | nothing drawn for those display
// modes        | | clearColourBar      | the colour bar of filled contours               | no colour bar | |
// plotGridValues      | grid-point values and extrema on the map        | no values | | MGRDLST             |
// the inventory listing of the open file          | no listing after opening a file              | |
// ANIMATION           | animations ("ANIM", "ANMA", "ANFA")             | no animation; the line ends | |
// LSTDSRS             | the display resolution on the message line      | no resolution line | | PRTMXN | the
// grid's minimum and maximum on the message   | no minimum and maximum line                  | | | line
// ("CINT")                                   |                                              |
#include <algorithm>
#include <string>

#include "command/evaluator_hooks.h"
#include "command/neighbour_routines.h"
#include "command/operator_words.h"
#include "command/stack_commands.h"
#include "command/whole_set_words.h"
#include "core/grid.h"
#include "core/log.h"
#include "planview/display_entry.h"
#include "planview/planview_hooks.h"

namespace kest {
namespace {

void notBuilt(const std::string& routine, const std::string& what) {
    logLine(routine + ": " + what + " not built yet");
}

std::string num(int v) { return std::to_string(v); }

}  // namespace

void HDIST(const float*, const float*, float, float, float* out, int32_t nx, int32_t ny) {
    std::fill(out, out + size_t(std::max(nx, 0)) * size_t(std::max(ny, 0)), kMissing);
    notBuilt("HDIST", "the distance field is");
}

void STATIONID(int32_t, int32_t, int32_t) { notBuilt("STATIONID", "station plots are"); }

void STATIONWX(int32_t, int32_t) { notBuilt("STATIONWX", "station models are"); }

void PLOTFRONT(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) {
    status = 0;
    notBuilt("PLOTFRONT", "front plots are");
}

void XSCOUT(const float*, int32_t, int32_t, int32_t, int32_t, float*) {
    notBuilt("XSCOUT", "section interpolation is");
}

void XLFTCL(float*, int32_t, int32_t) { notBuilt("XLFTCL", "section value plots are"); }

void XBTMRW(float*, int32_t, int32_t) { notBuilt("XBTMRW", "section value plots are"); }

WordOutcome evaluateOperatorWord(OperatorWordCall& call) {
    notBuilt("operator word " + call.word.str() + " (" + num(call.count) + " grids)", "operator words are");
    return WordOutcome::NotTaken;
}

void GCMDS(std::span<float>, int32_t, int32_t, int32_t& count, Word word, int32_t& status) {
    status = 0;
    notBuilt("GCMDS " + word.str() + " (" + num(count) + " grids)", "grid-stack words are");
}

WordOutcome wholeSetFirstGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

WordOutcome sectionWords(WholeSetCall&) { return WordOutcome::NotTaken; }

// The plan view is all there is so far: the words that only return to it end
// their set without drawing.
WordOutcome planReset(WholeSetCall& call) {
    const Word w1 = call.set.words[0];
    if (w1 == Word("PLAN") || w1 == Word("TSCT") || w1 == Word("XSCT")) {
        notBuilt("planReset " + w1.str(), "sections are");
        return WordOutcome::EndQuietly;
    }
    return WordOutcome::NotTaken;
}

WordOutcome wholeSetSecondGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

void VECTOR(float*, float*, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    notBuilt("VECTOR " + num(nx) + " x " + num(ny) + " mode " + std::string(1, mode), "vector displays are");
}

void kitContours(int mode, float*, int nx, int ny, float&) {
    notBuilt("kitContours mode " + num(mode) + " " + num(nx) + " x " + num(ny),
             "graded and filled contours are");
}

void clearColourBar() { notBuilt("clearColourBar", "the colour bar is"); }

void plotGridValues(float*, int nx, int ny, float, float size, float xOffset, float yOffset, Word style,
                    Word extrema) {
    notBuilt("plotGridValues " + num(nx) + " x " + num(ny) + " size " + std::to_string(size) + " offsets " +
                 std::to_string(xOffset) + " " + std::to_string(yOffset) + " style [" + style.str() +
                 "] extrema [" + extrema.str() + "]",
             "grid-point values are");
}

int MGRDLST() {
    notBuilt("MGRDLST", "the inventory listing is");
    return 0;
}

void ANIMATION(std::vector<float>&, const CommandLineWords&, int, int, int macroModeFlag, int kind,
               EnsembleAccumulators& acc, int lineRepeatCount, const std::filesystem::path& macroFile) {
    notBuilt("ANIMATION kind " + num(kind) + " macro " + num(macroModeFlag) + " repeat " +
                 num(lineRepeatCount) + " file " + macroFile.filename().string() + " member grids " +
                 num(int(acc.grids[0].size())),
             "animations are");
}

void LSTDSRS() { notBuilt("LSTDSRS", "the display resolution line is"); }

void PRTMXN(std::span<const float> grid, int nx, int i1, int i2, int j1, int j2, int& status) {
    status = 0;
    notBuilt("PRTMXN " + num(nx) + " columns " + num(i1) + "-" + num(i2) + " rows " + num(j1) + "-" +
                 num(j2) + " first value " + (grid.empty() ? std::string("none") : std::to_string(grid[0])),
             "the minimum and maximum line is");
}

}  // namespace kest
