// Defaults of the entries through which the command processor reaches other
// subsystems. Each default says in the log that its subsystem is not linked
// in yet and answers as a routine with nothing to do would.
#include "command/links.h"

#include <algorithm>

#include "command/alias.h"
#include "command/evaluator.h"
#include "command/evaluator_standin.h"
#include "command/setting_words.h"
#include "core/log.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "maps/plan_area.h"
#include "messages/degree_text.h"
#include "sections/state.h"

namespace kest {
namespace {

// GRDOPN reports the sizes as 32-bit counts, copied here into the int outputs the link asks for;
// the grid stack is not passed on and the opener's status is returned unchanged.
int gridOpener(bool newFile, int& nx, int& ny, std::vector<float>&) {
    int32_t x = 0, y = 0;
    int status = GRDOPN(newFile, x, y);
    nx = x;
    ny = y;
    return status;
}

// Nothing is opened here: the view is a copy of the current grid file and flags as the grid-data
// state holds them at the time of the call.
GridFileView openGridFile() {
    const auto& g = griddataState();
    const auto& cf = g.currentGridFile;
    GridFileView v;
    v.FileOpenFlag = g.flags.FileOpenFlag;
    v.NX = cf.NX;
    v.NY = cf.NY;
    v.CurrentFileNumber = cf.CurrentFileNumber;
    v.OpenFileCount = cf.OpenFileCount;
    v.modelId = cf.modelId;
    v.fileName = cf.name;
    v.runYear = cf.runYear;
    v.runMonth = cf.runMonth;
    v.runDay = cf.runDay;
    v.runHour = cf.runHour;
    // A retrieval step of 0 or below comes out as 1, so the view never carries a step under 1; a
    // step of 3 passes as 3.
    v.thinningStep = std::max(1, int(g.retrievalWindow.step));
    return v;
}

SectionModes sectionModesNow() {
    const auto& s = sectionsState().sectionAndDisplayState;
    return SectionModes{s.CrossSectionMode, s.TimeSectionMode};
}

// SETQCN's status is dropped, so a failed set-up goes unreported to the caller.
void planArea(float lat, float lon, float size) {
    int status = 0;
    SETQCN(lat, lon, size, status);
}

// The length is narrowed to 16 bits for DEG2RL; the lengths 5, 6 and -6 fit.
void degreeText(int len, std::string_view text, char hemi, int kind, float& value, char& err) {
    DEG2RL(int16_t(len), text, hemi, kind, value, err);
}

// Returns 0, which is not a positive error status, so callers go on as after an empty listing.
int inventoryListingNotLinked() {
    logLine("MGRDLST: the inventory listing is not linked in");
    return 0;
}

void animationNotLinked(std::vector<float>&, const CommandLineWords&, int, int, int, int kind,
                        EnsembleAccumulators&, int, const std::filesystem::path&) {
    logLine("ANIMATION: the animation player is not linked in (kind " + std::to_string(kind) + ")");
}

}  // namespace

// setCurrentFileNumber stores the number as 16 bits, and addToOverlayColourIndex ignores its
// delta.
CommandLinks::CommandLinks()
    : DOIT(&kest::DOIT),
      ALIAS([](CommandSet& set) { kest::ALIAS(set); }),
      GRDOPN(&gridOpener),
      MGRDLST(&inventoryListingNotLinked),
      gridFile(&openGridFile),
      setCurrentFileNumber([](int n) { griddataState().currentGridFile.CurrentFileNumber = int16_t(n); }),
      sectionModes(&sectionModesNow),
      SETQCN(&planArea),
      DEG2RL(&degreeText),
      ANIMATION(&animationNotLinked),
      resetForNewLine(&resetSettingsForNewLine),
      addToOverlayColourIndex([](int) {}) {}

}  // namespace kest
