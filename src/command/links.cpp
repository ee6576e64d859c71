// Defaults of the entries through which the command processor reaches other
// subsystems. Each default says in the log that its subsystem is not linked
// in yet and answers as a routine with nothing to do would.
#include "command/links.h"

#include "command/alias.h"
#include "command/evaluator.h"
#include "core/log.h"

namespace kest {
namespace {

int gridOpenerNotLinked(bool newFile, int& nx, int& ny, std::vector<float>&) {
    (void)nx;
    (void)ny;
    logLine(std::string("GRDOPN: the grid-file opener is not linked in; ") +
            (newFile ? "no file opened" : "file not changed"));
    return 999;
}

int inventoryListingNotLinked() {
    logLine("MGRDLST: the inventory listing is not linked in");
    return 0;
}

void planAreaNotLinked(float lat, float lon, float size) {
    logLine("SETQCN: the plan-area set-up is not linked in (" + std::to_string(lat) + ", " +
            std::to_string(lon) + ", " + std::to_string(size) + ")");
}

void degreeTextNotLinked(int, std::string_view text, char, int, float&, char&) {
    logLine("DEG2RL: the degree-text reader is not linked in (" + std::string(text) + ")");
}

void animationNotLinked(std::vector<float>&, const CommandLineWords&, int, int, int, int kind,
                        EnsembleAccumulators&, int, const std::filesystem::path&) {
    logLine("ANIMATION: the animation player is not linked in (kind " + std::to_string(kind) + ")");
}

}  // namespace

CommandLinks::CommandLinks()
    : DOIT(&kest::DOIT),
      ALIAS([](CommandSet& set) { kest::ALIAS(set); }),
      GRDOPN(&gridOpenerNotLinked),
      MGRDLST(&inventoryListingNotLinked),
      gridFile([] { return GridFileView{}; }),
      setCurrentFileNumber([](int) {}),
      sectionModes([] { return SectionModes{}; }),
      SETQCN(&planAreaNotLinked),
      DEG2RL(&degreeTextNotLinked),
      ANIMATION(&animationNotLinked),
      resetForNewLine([] {}),
      addToOverlayColourIndex([](int) {}) {}

}  // namespace kest
