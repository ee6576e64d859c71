// Storage areas filled by the command folder. Each area is one plain struct;
// the folder's aggregate below is a member of Globals (core/globals.h), so
// every area is reached as kest::globals().command.<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "command/command_types.h"
#include "command/links.h"
#include "griddata/state.h"
#include "core/word.h"

namespace kest {

// The message rows at the top of the current window (row 1 first). A row
// holds at most 78 characters; rows[k-1] is row k.
struct MessageArea {
    std::vector<std::string> rows;
    int messageLineCounter = 1;  // the next message row (MessageLineCounter)
};

// The message file "DATA\MESSAGES.FTN", read on the first request and kept
// until message 999 is asked for (MessageFileOpenFlag).
struct MessageFileState {
    bool open = false;
    std::vector<std::string> lines;  // line N is message N (lines[N-1])
};

// The state the command line processor keeps for the run and per call.
struct CommandProcessorState {
    std::string CommandLine;          // the line handed over (90 characters)
    std::string CommandArgumentText;  // copy of the current line for argument parsing
    CommandLineWords line;            // CommandWords, CommandDelimiters
    Word CommandWord{"CMND"};
    int PrefixCode = 0;                       // 0 none, 1 '<', 2 '^', 3 '>'
    std::array<int, 3> RepeatTimes{0, 48, 12};  // BEGT, ENDT, DELT
    Word LastMacroWord;
    int MacroModeFlag = 0;
    char MacroDelimiter = '.';
    int CommandCallCount = 0;
    int HistoryRecallCounter = 0;
    int AnimationKind = 0;  // 0 none, 1 ANIM, 2 ANMA, 3 ANFA
    int forecastHourCopy = 0;  // the copy of ForecastHour kept with the state scalars
    // Ensemble state shared with the evaluator and the animation player.
    int EnsembleMode = 0;  // 0 none, 1 EAVG, 2 EVAR, 3 ESTD
    int EnsembleMemberCount = 1;
    int EnsembleActiveFlag = 0;
    int EnsembleLastMemberFlag = -1;
    int SavedFileNumber = 0;
    // The evaluator's two per-pass flags, cleared before every pass of a line.
    std::array<int, 2> evaluatorPassFlags{0, 0};
};

// What the stand-in evaluator received: one entry per command set handed on,
// in the order they arrived.
struct RecordedSet {
    std::vector<std::string> words;  // SetWordCount words of four characters
    std::string delims;              // their delimiters
    int statusIn = 0;                // the macro switch the set was handed with
};

struct EvaluatorStandIn {
    std::vector<RecordedSet> received;
    // Statuses to answer, one per set, front first; 0 once used up.
    std::vector<int> answers;
};

// Single state words that several folders read.
struct StateScalars {
    int32_t VirtualTemperatureCorrection = 0;  // bit 0: parcels use virtual temperature ("VTMP")
};

struct CommandState {
    MessageArea messageArea;
    MessageFileState messageFile;
    CommandProcessorState processor;
    CommandSet commandSet;
    std::string SpecificationLine;  // the last specification line built (100 characters)
    int StatusLineHold = 0;         // non-zero: the specification line is not refreshed
    int MessageKeepSwitch = 0;      // bit 0 set: the plan-area set-up keeps the message line
    std::string ShellCommandLine;   // shared 90-character work text
    CommandLinks links;             // the neighbouring routines this folder calls
    EvaluatorStandIn evaluatorStandIn;
    StateScalars stateScalars;
};

}  // namespace kest
