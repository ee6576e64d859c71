// Storage areas filled by the command folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::commandState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"
#include "griddata/state.h"
#include "language/command_types.h"

namespace kest {

// A command set or line that failed, and why.
struct FailedSet {
    std::string set;     // its words as typed
    std::string reason;  // what it said
};

// The state the command line processor keeps for the run and per call.
struct CommandProcessorState {
    std::string CommandLine;          // the line handed over (90 characters)
    std::string CommandArgumentText;  // copy of the current line for argument parsing
    CommandLineWords line;            // CommandWords, CommandDelimiters
    Word CommandWord{"CMND"};
    int PrefixCode = 0;                         // 0 none, 1 '<', 2 '^', 3 '>'
    std::array<int, 3> RepeatTimes{0, 48, 12};  // BEGT, ENDT, DELT
    Word LastMacroWord;
    int MacroModeFlag = 0;
    char MacroDelimiter = '.';
    int CommandCallCount = 0;
    int HistoryRecallCounter = 0;
    // The typed line was refused for its length (characters or words), or
    // for sets after AREA that do not fit on its line: the shell puts it back
    // into the command bar to be mended.
    bool lineKeptToMend = false;
    int AnimationKind = 0;     // 0 none, 1 ANIM, 2 ANMA, 3 ANFA
    int forecastHourCopy = 0;  // the copy of ForecastHour kept with the state scalars
    // Ensemble state shared with the evaluator and the animation player.
    int EnsembleMode = 0;  // 0 none, 1 EAVG, 2 EVAR, 3 ESTD
    int EnsembleMemberCount = 1;
    int EnsembleActiveFlag = 0;
    int EnsembleLastMemberFlag = -1;
    int SavedFileNumber = 0;
    // The command sets and lines of this call that failed, each with the
    // reason it said (a macro goes on after one).
    std::vector<FailedSet> failedSets;
    // The evaluator's two per-pass flags, cleared before every pass of a line.
    std::array<int, 2> evaluatorPassFlags{0, 0};
};

// The grid stack: consecutive NX x NY grids (slot k begins at element
// (k-1)*NX*NY), a vector being two consecutive slots (u, then v), and a
// four-character label per slot. The stack outlives a command set.
struct GridStackArea {
    static constexpr size_t kSize = 2'500'000;  // reals
    static constexpr int kLabels = 20;
    std::vector<float> GridStack;            // grown by fitGridStack as the sets need it, at most kSize
    int32_t GridStackCount = 0;              // published count: 0, or the count a "CONT" set left
    std::array<Word, kLabels> SlotLabels{};  // label k at [k-1]
};

// What the evaluator keeps from one command set to the next.
struct EvaluatorState {
    int32_t LastStackCount = 0;       // grids of the last drawn set; 0 after a failed set
    int32_t ContourIntervalHold = 0;  // 1 after "CISV": the contour interval stays
    int16_t SavedOverlayColour = 1;   // "SCLR" keeps, "RCLR" restores
    Word SetStartLevel;               // the level at which the last word walk began
    int32_t GridDumpRequest = 0;      // "DUMP": the next drawing first writes GRIDS.OUT
    int32_t gridDumpPosition = 0;     // position of the "DUMP" word (its right neighbour names the field)
    std::array<int32_t, 3> StationRequest{0, 0, 0};  // "STID", "STWX", "FRNT"
    // Two arrays of 1,000 values filled level by level by the section passes
    // (scalar or first component, second component).
    std::vector<float> SectionValues = std::vector<float>(2000, 9.9e31f);
    int32_t HourPass = 0;
    int32_t LevelPass = 0;
    float NumberArgument = 0.0f;
    std::array<float, 2> PointArgument{0.0f, 0.0f};
    int32_t ShapeMode = 0;  // mode word of the frontogenesis, Q-vector and stability routines
    std::string EvaluatorTextBuffer = std::string(80, ' ');
    Word CurrentCommandWord;
    int32_t ensembleSkipFlag = 0;  // "CONT" during an ensemble: the result is not collected
    // The set ended by adding an ensemble member to the accumulators: a member
    // before the last draws nothing and ends as a failed set does, yet it
    // worked.
    bool ensembleMemberCollected = false;
    // The set was completed by a setting word ("NS10", "SFHR 24"): it drew
    // nothing, so a chart that was to start anew still starts with the
    // next set.
    bool endedBySetting = false;
};

// ---------------------------------------------------------------------------
// The setting words' own state (FLGSET).
//
// The working level and hour are taken from the field selection at the start
// of every call and written back when a word was handled. The saved level and
// layer live for the run ("SVLV"/"RSLV", "SVLY"/"RSLY"), as do the named
// level codes read once from "GRIB\GRIBLEVL.DAT". The all-levels and
// all-hours requests ("ALVL", "ATIM") hold for one call only: every call
// clears them first.
struct SettingWordState {
    static constexpr int kMaxLevelNames = 50;
    Word IGLCUR;         // working level code
    int16_t IFHCUR = 0;  // working forecast hour
    Word SavedLevelCode;
    std::array<Word, 2> SavedLayerLevels{};
    std::vector<Word> GribLevelNames;  // at most kMaxLevelNames
    bool firstCall = true;             // the level-name file is still to be read
    int32_t AllLevelsFlag = 0;
    int32_t AllHoursFlag = 0;
    std::string StationAreaExtent = "  30";  // north-south extent of "ASTN", set by "NS" and two digits
};
// ---------------------------------------------------------------------------

struct CommandState {
    CommandProcessorState processor;
    CommandSet commandSet;
    std::string SpecificationLine;  // the last specification line built (100 characters)
    int StatusLineHold = 0;         // non-zero: the specification line is not refreshed
    std::string statusBarField1;    // the text shown in field 1 of the status bar
    // "Overlay with Previous Display" pressed for the next command line.
    bool OverlayToggle = false;
    std::string ShellCommandLine;  // shared 90-character work text
    SettingWordState settingWords;
    GridStackArea gridStack;
    EvaluatorState evaluator;
};

// The one CommandState of the program, and its return to the initial state.
CommandState& commandState();
void resetCommandState();

}  // namespace kest
