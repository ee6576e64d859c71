// "BUFK" and "TRAJ" in the word table.
#include "export/words.h"

#include "export/bufkit.h"
#include "export/trajectory.h"
#include "graphics/state.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "maps/map_background.h"

namespace kest::exports {
namespace {

WordOutcome bufkitWord(WholeSetCall& call) {
    // The set goes on to its end whatever the export's status says.
    std::string message;
    int32_t nx = call.nx, ny = call.ny, status = 0;
    BUFKIT(argumentText(call.line), nx, ny, message, status);
    return WordOutcome::EndQuietly;
}

WordOutcome trajectoryWord(WholeSetCall& call) {
    // A trajectory laid over the picture keeps it; otherwise it starts on a
    // fresh map background.
    auto& plot = graphicsState().plotState;
    plot.PlotCount = plot.OverlayColourIndex == 0 ? 1 : plot.PlotCount + 1;
    if (plot.OverlayColourIndex == 0) DUMPMP();
    std::string message;
    int32_t nx = call.nx, ny = call.ny;
    PLOTTRAJECTORY(argumentText(call.line), nx, ny, message);
    return WordOutcome::EndQuietly;
}

}  // namespace

std::string argumentText(const CommandLineWords& line) {
    std::string text;
    for (size_t k = 0; k < line.words.size(); ++k) {
        text += line.words[k].str();
        if (k + 1 < line.words.size()) text += line.delims[k];
    }
    return text;
}

void registerWords() {
    auto& r = language::wordRegistry();
    r.wholeSetSecond.add(language::WordKey::word("BUFK"), bufkitWord);
    r.wholeSetSecond.add(language::WordKey::word("TRAJ"), trajectoryWord);
}

}  // namespace kest::exports
