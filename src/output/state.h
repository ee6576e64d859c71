// Storage areas filled by the output folder. Each area is one plain struct and
// they make up the folder's aggregate below, reached as
// kest::outputState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/word.h"
#include "griddata/request_log.h"

namespace kest {

// One label request of the current command set: a three-letter code ("LTM",
// "LPL", ...) and the label line it goes to (1 to 29).
struct LabelRequest {
    std::string code = "   ";
    int line = 0;
};

// The label routines' own storage area.
struct LabelState {
    static constexpr int kMaxRequests = 12;
    static constexpr int kMaxFlightLevels = 15;

    int requestCount = 0;
    std::array<LabelRequest, kMaxRequests> requests{};
    // Record buffer of the label store: the last line GETLBL returned.
    int recordLength = 0;
    std::string recordText = std::string(132, ' ');
    // User label text of "USER\KESTLBL.USR" (at most 80 characters) and its
    // trimmed length.
    std::string userText;
    int userTextLength = 0;
    // Flight-level table: pressure-level texts (I4, " 250") and flight-level
    // texts (I4.3 without leading blanks, "340").
    int flightLevelCount = 0;
    std::array<std::string, kMaxFlightLevels> pressureTexts{};
    std::array<std::string, kMaxFlightLevels> flightLevelTexts{};
    // Hemisphere-letter choice of the degree texts: (kind 1) latitude +, -,
    // longitude +, -; (kind 2) the same. Indices into the hemisphere letters
    // of the message services (messagesState().hemisphereLetters).
    std::array<int, 8> degreeTextIndices{1, 2, 4, 3, 1, 2, 3, 4};

    bool definitionLineOff = false;
    bool pendingTextFlag = false;
    bool setJoinedFlag = false;
    bool afterReplayFlag = false;

    // Walking state of GETLBL, kept between its calls.
    int walkNextGroup = -1;
    int walkPrevious = 0;
    int walkLineIndex = 0;
    int walkLineCount = 0;
    bool walkLastGroup = true;
    // Reading state of the pending-text file, kept between calls.
    int pendingIndex = 0;
    int pendingCount = 0;
    // Whether the missing user label file has been reported already.
    bool userFileReported = false;
};

// What WRTLBL keeps between calls.
struct LabelLineState {
    bool firstCall = true;
    std::array<std::string, 12> captions{};  // 1-based use: captions[1..11]
    bool labelCarry = false;
    FieldRequest savedFirstRequest;
    int labelRow = 1;
};

// The word tables of the date texts, loaded from the message file once.
struct DateTextState {
    bool loaded = false;
    std::array<std::string, 4> unitWords{};    // [1..3], trimmed
    std::array<std::string, 13> monthNames{};  // [1..12]
    std::array<std::string, 8> dayNames{};     // [1..7], Sunday first
    std::string unavailableText;               // shown when no date can be made
};

// What the label lines keep of the words that steer them: the status-tag
// switch (set by its setting word), and the first and last word index of
// the current command set and the last-grid flag (set by the evaluator).
struct LabelInputs {
    int statusTagOn = 1;
    int setFirstWord = 1;
    int setLastWord = 1;
    bool lastGridUsed = false;
};

// The display-mode letters (plan view, cross section, time section), read
// from the message file on first use.
struct DisplayModeLetters {
    bool loaded = false;
    std::array<char, 3> letters{' ', ' ', ' '};
};

// The open page: its records held whole while it is recorded, and what its
// file held when it was opened or last put in place. The records go to the
// file (through the one routine that writes files) only once the set that
// drew them has done what it was asked, so that neither a failed set nor a
// failed write ever replaces a good page.
struct OpenPageFile {
    bool open = false;
    std::string path;                    // the page file
    std::string shown;                   // its name as the message rows show it ("PRTFIL\WX1.SVG")
    std::vector<unsigned char> content;  // the page as recorded: records go on at its end
    std::vector<unsigned char> saved;    // the page as its file holds it
    bool changed = false;                // content not yet put in place
    bool savedIsFile = false;            // saved is what the file holds (read, or put in place)
    bool startedInSet = false;           // opened for recording by the set now running
};

// A page closed while its set was still running: put in place when the set
// has done what it was asked, dropped when it failed.
struct ClosedPage {
    std::string path;
    std::string shown;
    std::vector<unsigned char> content;
};

// The records of a page being replayed, read whole, and the read position;
// the label store reads its lines from here during a replay.
struct PageReplay {
    std::vector<unsigned char> bytes;
    size_t position = 0;
    bool active = false;
    bool damaged = false;  // a record was cut short or its frame is wrong
};

// Page recording (PageRecordingSwitch, PageContentFlag, CurrentPageName) and
// the record count of the last replay (PageRecordCount).
struct PageState {
    int16_t PageRecordingSwitch = 0;
    int32_t PageContentFlag = 0;
    std::string CurrentPageName = "    ";
    int32_t PageRecordCount = 0;
    OpenPageFile page;
    PageReplay replay;
    std::vector<ClosedPage> closed;  // closed by the running set, not yet in place
    bool setRunning = false;         // a command set is being evaluated
    // The screen: pen calls and new pictures so far, and whether the last
    // set that drew on it (or cleared it) failed.
    long screenChanges = 0;
    long screenChangesAtSetStart = 0;
    bool screenDrawnByFailedSet = false;
};

// The plot output option (PrintOptions): the option in force, the printer
// page, the five option letters (1 screen, 2 menu page, 3 named pages, 4
// automatic page names, 5 printer page) and the printer type.
struct PrintOptions {
    char currentOption = '\0';
    std::string printerPageName = "&PRT";
    std::array<char, 5> optionLetters{'S', 'M', 'N', 'A', 'P'};
    std::string printerType = "POST";
    std::string printerTypeWords = "POSTSCRN";
    std::string printerLanguageWord = "PCL5";
};

struct OutputState {
    DisplayModeLetters displayModeLetters;
    LabelState labelState;
    LabelLineState labelLines;
    DateTextState dateTexts;
    LabelInputs labelInputs;
    PageState pages;
    PrintOptions printOptions;
};

// The one OutputState of the program, and its return to the initial state.
OutputState& outputState();
void resetOutputState();

}  // namespace kest
