// The point words. Each takes the whole set: it reads its point from the
// command's argument text, which it hands to the command routine as the
// buffer itself, and the set ends without drawing the grid stack. What the
// export leaves for the command processor's own state is written here from
// what the export returns.
#include "command/point_words.h"

#include <cstddef>

#include "command/state.h"
#include "core/textio.h"
#include "export/bufkit.h"
#include "export/trajectory.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "maps/map_background.h"
#include "maps/state.h"
#include "soundings/sounding_commands.h"

namespace kest::command {
namespace {

constexpr size_t kArgumentTextLength = 90;

// The argument text as the command routines take it: the 90-character copy
// of the line the command processor keeps.
std::string& argumentText() {
    std::string& text = commandState().processor.CommandArgumentText;
    text = core::fmtA(text, kArgumentTextLength);
    return text;
}

// What a routine left in the argument text, kept at its 90 characters.
void keepArgumentText() {
    std::string& text = commandState().processor.CommandArgumentText;
    text = core::fmtA(text, kArgumentTextLength);
}

WordOutcome soundingWord(WholeSetCall& call) {
    const Word w = call.set.words[0];
    std::string& text = argumentText();
    int32_t status = call.status;
    if (w == Word("SKEW"))
        SKEWT(text, 1, status);
    else if (w == Word("STUV"))
        SKEWT(text, 2, status);
    else if (w == Word("TEPH"))
        TEPHIGRAM(text, status);
    else
        HODOGRAPH(text, status);
    keepArgumentText();
    auto& fs = griddataState().fieldSelection;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    call.status = status;
    return WordOutcome::EndQuietly;
}

WordOutcome bufkitWord(WholeSetCall& call) {
    // A refused export (a point off the grid, a station not found, no file
    // written) fails the set, as a refused sounding does.
    CommandState& cmd = commandState();
    int32_t nx = call.nx, ny = call.ny, status = 0;
    BufkitSelectionCopy copy;
    const bool written = BUFKIT(argumentText(), nx, ny, cmd.evaluator.EvaluatorTextBuffer, status, copy);
    keepArgumentText();
    if (!written) call.status = status != 0 ? status : 3;
    if (copy.copied) {
        cmd.settingWords.SavedLevelCode = copy.levelCode;
        cmd.processor.forecastHourCopy = copy.forecastHour;
    }
    return WordOutcome::EndQuietly;
}

WordOutcome trajectoryWord(WholeSetCall& call) {
    // On a plan view "Overlay with Previous Display" lays the trajectory
    // over the picture in the next overlay colour and is used up; otherwise
    // the map background is drawn afresh. A section on the screen is no map
    // to draw over: the trajectory says so and the picture stays as it is.
    CommandState& cmd = commandState();
    if (mapsState().sectionAndDisplayState.DisplayModeChar == 'M') {
        auto& plot = graphicsState().plotState;
        const bool overlay = cmd.OverlayToggle;
        if (overlay) ++plot.OverlayColourIndex;
        plot.PlotCount = plot.OverlayColourIndex == 0 ? 1 : plot.PlotCount + 1;
        if (overlay) {
            cmd.OverlayToggle = false;
        } else {
            DUMPMP();
            setShownDiagram(PanelDiagram::None);  // the map is drawn afresh
        }
    }
    int32_t nx = call.nx, ny = call.ny;
    // A refused trajectory fails the set, as a refused export does.
    if (!PLOTTRAJECTORY(argumentText(), nx, ny, cmd.evaluator.EvaluatorTextBuffer)) call.status = 3;
    keepArgumentText();
    return WordOutcome::EndQuietly;
}

}  // namespace

void registerPointWords() {
    auto& r = language::wordRegistry();
    for (const char* w : {"SKEW", "STUV", "TEPH", "HODO"})
        r.wholeSetSecond.add(language::WordKey::word(w), soundingWord);
    r.wholeSetSecond.add(language::WordKey::word("BUFK"), bufkitWord);
    r.wholeSetSecond.add(language::WordKey::word("TRAJ"), trajectoryWord);
}

}  // namespace kest::command
