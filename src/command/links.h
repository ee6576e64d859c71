// The routines of other subsystems that the command line processor calls,
// held as replaceable entries. Each entry starts at a default of this folder
// (links.cpp): a stand-in that records or declines, or a view of nothing open.
// When the owning subsystem lands, its routine is put in the default's place
// (edit the default in links.cpp), and tests put their own in a case's
// CommandState (commandState().links) to watch the hand-over.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_types.h"
#include "core/word.h"

namespace kest {

// What the command processor reads of the open grid file.
struct GridFileView {
    int FileOpenFlag = 0;  // 0 until the first grid file opened, -1 afterwards
    int NX = 0, NY = 0;
    int CurrentFileNumber = 0;
    int OpenFileCount = 0;
    Word modelId;
    std::string fileName;  // name of the current file in the open-file table
    int runYear = 0, runMonth = 0, runDay = 0, runHour = 0;
    int thinningStep = 1;  // of the plotted grid; 1 = full resolution
};

// Display modes of the section state: 1 and 1 in plan view.
struct SectionModes {
    int CrossSectionMode = 1;
    int TimeSectionMode = 1;
};

struct CommandLinks {
    // The evaluator: evaluates one command set and returns 0 (done) or 11
    // (failed). statusIn is the macro switch (1 while a macro runs).
    using Evaluator =
        std::function<int(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack,
                          int nx, int ny, EnsembleAccumulators& acc, int statusIn)>;
    Evaluator DOIT;
    // Alias expansion of one set (in place; set.count is updated).
    std::function<void(CommandSet& set)> ALIAS;
    // The grid-file opener: newFile true opens the file named after "OPEN"
    // (or chosen in the Open dialog); false opens file CurrentFileNumber again.
    std::function<int(bool newFile, int& nx, int& ny, std::vector<float>& gridStack)> GRDOPN;
    // Lists the open file's inventory; a positive value is an error status.
    std::function<int()> MGRDLST;
    std::function<GridFileView()> gridFile;
    std::function<void(int fileNumber)> setCurrentFileNumber;
    std::function<SectionModes()> sectionModes;
    // Sets up the plan area and its map again (999 for all three: from
    // "INITMAP.CRD").
    std::function<void(float lat, float lon, float size)> SETQCN;
    // Degree text to degrees (len 5 latitude, 6 longitude, -6 plain degrees);
    // err '0' good; on an unreadable number value and err stay unchanged.
    std::function<void(int len, std::string_view text, char hemi, int kind, float& value, char& err)> DEG2RL;
    // Plays or builds the animation of the line or of the open macro file.
    std::function<void(std::vector<float>& gridStack, const CommandLineWords& line, int nx, int ny,
                       int macroModeFlag, int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
                       const std::filesystem::path& macroFile)>
        ANIMATION;
    // Per-line resets of state kept by other subsystems: the contour label
    // digits code, contour display mode 0 and scheme "NULL", the virtual
    // temperature correction 0 and the parcel choice 1.
    std::function<void()> resetForNewLine;
    // Adds to the OverlayColourIndex of the plot state (the animation words
    // of a line take one off before the animation is built).
    std::function<void(int delta)> addToOverlayColourIndex;

    CommandLinks();
};

}  // namespace kest
